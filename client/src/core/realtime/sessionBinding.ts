// Imported once by the app entry: a token refresh that asks for it restarts the hub, and sign-out
// (forced or not) stops it, without the session code importing the hub.
import { bindSessionHooks } from '../session/sessionHooks';
import { restartSignalR, stopSignalR } from './hub';

bindSessionHooks({ restartRealtime: restartSignalR, stopRealtime: stopSignalR });
