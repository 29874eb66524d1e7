// Runs in the page before any of its own scripts. It turns the host's web-channel object into the
// bridge the client's wrappers use: promise-based requests, event subscriptions and callback channels.
// Only the application's own pages get it; the host checks the page again on every request.
(function () {
  'use strict';
  if (location.protocol !== '%ASSET_SCHEME%:' && location.origin !== '%DEV_ORIGIN%') return;
  if (typeof qt === 'undefined' || !qt.webChannelTransport) return;
  const transport = qt.webChannelTransport;

  const pendingCalls = new Map();
  const listeners = new Map();
  const callbacks = new Map();
  const queued = [];
  let nextCallId = 1;
  let nextCallbackId = 1;
  let host = null;

  function parse(text) {
    return text === undefined || text === '' ? null : JSON.parse(text);
  }

  function send(callId, name, args) {
    host.invoke(callId, name, JSON.stringify(args));
  }

  new QWebChannel(transport, function (channel) {
    host = channel.objects.parlune;
    host.answered.connect(function (callId, ok, valueJson) {
      const pending = pendingCalls.get(callId);
      if (!pending) return;
      pendingCalls.delete(callId);
      const value = parse(valueJson);
      if (ok) pending.resolve(value);
      else pending.reject(value);
    });
    host.eventEmitted.connect(function (name, payloadJson) {
      const handlers = listeners.get(name);
      if (!handlers || handlers.size === 0) return;
      const payload = parse(payloadJson);
      for (const handler of Array.from(handlers)) {
        try {
          handler(payload);
        } catch (error) {
          console.error('[bridge] event handler failed', name, error);
        }
      }
    });
    host.channelMessage.connect(function (channelId, messageJson) {
      const callback = callbacks.get(channelId);
      if (callback) callback(parse(messageJson));
    });
    for (const call of queued.splice(0)) send(call[0], call[1], call[2]);
  });

  function invoke(name, args) {
    return new Promise(function (resolve, reject) {
      const callId = nextCallId++;
      pendingCalls.set(callId, { resolve: resolve, reject: reject });
      const payload = args === undefined || args === null ? {} : args;
      if (host) send(callId, name, payload);
      else queued.push([callId, name, payload]);
    });
  }

  function listen(name, handler) {
    if (!listeners.has(name)) listeners.set(name, new Set());
    const entry = function (payload) {
      handler(payload);
    };
    listeners.get(name).add(entry);
    return Promise.resolve(function unlisten() {
      const handlers = listeners.get(name);
      if (handlers) handlers.delete(entry);
    });
  }

  function transformCallback(callback) {
    const id = nextCallbackId++;
    callbacks.set(id, callback);
    return id;
  }

  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  const bridge = Object.freeze({
    label: '%WINDOW_LABEL%',
    invoke: invoke,
    listen: listen,
    transformCallback: transformCallback,
    unregisterCallback: unregisterCallback,
  });
  Object.defineProperty(window, '__PARLUNE_BRIDGE__', { value: bridge, enumerable: false });
  Object.defineProperty(window, '__PARLUNE_DESKTOP__', { value: true, enumerable: false });

  // The page's notification interface, answered by the host's notification service.
  let permission = 'default';
  function toPermission(granted) {
    return granted === true ? 'granted' : granted === false ? 'denied' : 'default';
  }
  class HostNotification extends EventTarget {
    constructor(title, options) {
      super();
      const opts = Object.assign({}, options || {});
      this.title = String(title);
      this.body = opts.body === undefined ? '' : String(opts.body);
      this.data = opts.data === undefined ? null : opts.data;
      this.onclick = null;
      this.onclose = null;
      this.onerror = null;
      this.onshow = null;
      opts.title = this.title;
      invoke('notification.notify', { options: opts }).catch(function (error) {
        console.warn('[notifications] host notification failed', error);
      });
    }
    close() {}
    static get permission() {
      return permission;
    }
    static requestPermission(callback) {
      return invoke('notification.requestPermission', {}).then(function (answer) {
        permission = answer === 'granted' || answer === 'denied' ? answer : 'default';
        if (typeof callback === 'function') callback(permission);
        return permission;
      });
    }
  }
  Object.defineProperty(window, 'Notification', { value: HostNotification, writable: false, configurable: true });
  invoke('notification.isPermissionGranted', {}).then(
    function (granted) {
      permission = toPermission(granted);
    },
    function () {}
  );
})();
