#pragma once

#include <any>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace parlune::service::app {

// Shared services that one domain provides and others use (the hub's publisher, the clock), looked up
// by type. Filled while the app assembles, read-only once the server runs.
class ServiceRegistry {
  public:
    template <typename T>
    void provide(std::shared_ptr<T> service) {
        services_[std::type_index(typeid(T))] = std::move(service);
    }

    // nullptr when nobody provided a T.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> find() const {
        const auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end()) return nullptr;
        return std::any_cast<std::shared_ptr<T>>(it->second);
    }

  private:
    std::unordered_map<std::type_index, std::any> services_;
};

}  // namespace parlune::service::app
