// Imported once by the app entry: lets the session's sign-out reset the stores without the session
// code importing them.
import { bindSessionHooks } from '../session/sessionHooks';
import { resetSignedInStores } from './resetSignedInStores';

bindSessionHooks({ resetSignedInStores });
