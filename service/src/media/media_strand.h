#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/strand.hpp>

namespace parlune::service::media {

// The one strand all media state lives on: rooms, participants and the Janus connection. Signalling
// sockets run on their own strands and post to it.
using MediaStrand = boost::asio::strand<boost::asio::io_context::executor_type>;

}  // namespace parlune::service::media
