// A stand-in for the desktop's tray: a StatusNotifierWatcher on the session bus that says a tray host is
// present, so Qt exports the icon as a StatusNotifierItem and its menu over com.canonical.dbusmenu
// instead of falling back to an XEmbed icon nobody can click in a test.
import dbus from 'dbus-next';

const { Interface, ACCESS_READ } = dbus.interface;
const watcherName = 'org.kde.StatusNotifierWatcher';

class StatusNotifierWatcher extends Interface {
  constructor() {
    super(watcherName);
    this.items = [];
  }

  get IsStatusNotifierHostRegistered() {
    return true;
  }

  get ProtocolVersion() {
    return 0;
  }

  get RegisteredStatusNotifierItems() {
    return this.items;
  }

  RegisterStatusNotifierItem(service) {
    this.items.push(service);
    this.StatusNotifierItemRegistered(service);
  }

  RegisterStatusNotifierHost() {}

  StatusNotifierItemRegistered(service) {
    return service;
  }
}

StatusNotifierWatcher.configureMembers({
  properties: {
    IsStatusNotifierHostRegistered: { signature: 'b', access: ACCESS_READ },
    ProtocolVersion: { signature: 'i', access: ACCESS_READ },
    RegisteredStatusNotifierItems: { signature: 'as', access: ACCESS_READ },
  },
  methods: {
    RegisterStatusNotifierItem: { inSignature: 's' },
    RegisterStatusNotifierHost: { inSignature: 's' },
  },
  signals: { StatusNotifierItemRegistered: { signature: 's' } },
});

// One menu node from GetLayout: [id, properties, children] with the variants unwrapped.
function toNode([id, properties, children]) {
  const props = Object.fromEntries(Object.entries(properties).map(([key, variant]) => [key, variant.value]));
  return { id, props, children: children.map((child) => toNode(child.value)) };
}

export class TrayWatcher {
  // Must run before the host starts: Qt looks for the watcher once, when the tray icon is created.
  static async start(busAddress) {
    const tray = new TrayWatcher();
    tray.bus = dbus.sessionBus({ busAddress });
    tray.watcher = new StatusNotifierWatcher();
    tray.bus.export('/StatusNotifierWatcher', tray.watcher);
    const reply = await tray.bus.requestName(watcherName, dbus.NameFlag.DO_NOT_QUEUE);
    if (reply !== dbus.RequestNameReply.PRIMARY_OWNER) throw new Error(`${watcherName} is taken (${reply})`);
    return tray;
  }

  // The item the process `pid` registered, if any. Qt registers under its unique bus name, so the
  // bus tells whose it is.
  async itemOf(pid) {
    const daemon = (await this.bus.getProxyObject('org.freedesktop.DBus', '/org/freedesktop/DBus')).getInterface('org.freedesktop.DBus');
    for (const service of this.watcher.items) {
      const owner = await daemon.GetConnectionUnixProcessID(service).catch(() => null);
      if (owner === pid) return service;
    }
    return undefined;
  }

  // The exported menu of the item registered by `service`.
  async menu(service) {
    const item = await this.bus.getProxyObject(service, '/StatusNotifierItem');
    const properties = item.getInterface('org.freedesktop.DBus.Properties');
    const menuPath = (await properties.Get('org.kde.StatusNotifierItem', 'Menu')).value;
    const menu = await this.bus.getProxyObject(service, menuPath);
    return new TrayMenu(menu.getInterface('com.canonical.dbusmenu'));
  }

  stop() {
    this.bus?.disconnect();
  }
}

class TrayMenu {
  constructor(dbusMenu) {
    this.dbusMenu = dbusMenu;
  }

  async layout() {
    const [, root] = await this.dbusMenu.GetLayout(0, -1, []);
    return toNode(root);
  }

  // The entry labelled `label` anywhere in the menu (mnemonic underscores ignored), or undefined.
  async find(label) {
    const search = (node) => {
      if (String(node.props.label ?? '').replaceAll('_', '') === label) return node;
      for (const child of node.children) {
        const found = search(child);
        if (found) return found;
      }
      return undefined;
    };
    return search(await this.layout());
  }

  // What a tray host sends when the user clicks an entry.
  click(node) {
    return this.dbusMenu.Event(node.id, 'clicked', new dbus.Variant('s', ''), Math.floor(Date.now() / 1000));
  }
}

// dbusmenu leaves "enabled" and "toggle-state" out when they hold their defaults (enabled, unchecked).
export const isEnabled = (node) => node.props.enabled !== false;
export const isChecked = (node) => node.props['toggle-state'] === 1;
