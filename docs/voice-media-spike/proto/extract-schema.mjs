// Rebuilds the .proto schema of @livekit/protocol from its generated protobuf-es v1 modules, which carry no
// embedded descriptors, only runtime reflection (proto3.makeMessageType / makeEnum field lists).
// Output: a FileDescriptorSet (binary, for `protoc --descriptor_set_in`) and readable .proto text files.
//   usage: node extract-schema.mjs OUT_DIR [root file, default livekit_rtc]
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import {
  proto3, ScalarType, FileDescriptorSet, FileDescriptorProto, DescriptorProto, FieldDescriptorProto,
  FieldDescriptorProto_Type as FType, FieldDescriptorProto_Label as Label, EnumDescriptorProto,
  EnumValueDescriptorProto, OneofDescriptorProto, MessageOptions, FieldOptions, Timestamp,
} from '@bufbuild/protobuf';

const [outDir = 'out', root = 'livekit_rtc'] = process.argv.slice(2);
const require = createRequire(import.meta.url);
const genDir = require.resolve('@livekit/protocol').replace(/dist\/index\.c?js$/, 'src/gen/');

// Transitive closure of the generated modules, by their import lines, in dependency order.
const files = [];
const wkt = new Set();
function visit(name) {
  if (files.includes(name)) return;
  const src = readFileSync(`${genDir}${name}_pb.js`, 'utf8');
  for (const m of src.matchAll(/from "\.\/(\w+)_pb\.js"/g)) visit(m[1]);
  if (/import \{[^}]*\bTimestamp\b[^}]*\} from "@bufbuild\/protobuf"/.test(src)) wkt.add('google/protobuf/timestamp.proto');
  files.push(name);
}
visit(root);

const isMessage = (v) => typeof v === 'function' && typeof v.typeName === 'string' && v.fields;
const enumInfo = (v) => { try { return v && typeof v === 'object' ? proto3.getEnumType(v) : undefined; } catch { return undefined; } };

function fieldType(f) {
  if (f.kind === 'scalar') return { type: f.T };
  if (f.kind === 'enum') return { type: FType.ENUM, typeName: `.${f.T.typeName}` };
  return { type: FType.MESSAGE, typeName: `.${f.T.typeName}` };
}
const pascal = (s) => s.split('_').map((p) => p.charAt(0).toUpperCase() + p.slice(1)).join('');

function messageProto(T) {
  const short = T.typeName.split('.').pop();
  const d = new DescriptorProto({ name: short });
  const oneofIndex = new Map();
  const synthetic = [];
  for (const f of T.fields.list()) {
    const fd = new FieldDescriptorProto({ name: f.name, number: f.no, jsonName: f.jsonName, label: f.repeated ? Label.REPEATED : Label.OPTIONAL });
    if (f.kind === 'map') {
      // map<K,V> is a repeated nested *Entry message with map_entry set.
      const entry = new DescriptorProto({ name: `${pascal(f.name)}Entry`, options: new MessageOptions({ mapEntry: true }) });
      entry.field.push(new FieldDescriptorProto({ name: 'key', number: 1, jsonName: 'key', label: Label.OPTIONAL, type: f.K }));
      const v = f.V.kind === 'scalar' ? { type: f.V.T } : { type: f.V.kind === 'enum' ? FType.ENUM : FType.MESSAGE, typeName: `.${f.V.T.typeName}` };
      entry.field.push(new FieldDescriptorProto({ name: 'value', number: 2, jsonName: 'value', label: Label.OPTIONAL, ...v }));
      d.nestedType.push(entry);
      Object.assign(fd, { label: Label.REPEATED, type: FType.MESSAGE, typeName: `.${T.typeName}.${entry.name}` });
    } else {
      Object.assign(fd, fieldType(f));
      if (f.repeated && f.kind === 'scalar' && f.T !== ScalarType.STRING && f.T !== ScalarType.BYTES && f.packed === false) {
        fd.options = new FieldOptions({ packed: false });
      }
    }
    if (f.oneof) {
      if (!oneofIndex.has(f.oneof.name)) { oneofIndex.set(f.oneof.name, d.oneofDecl.length); d.oneofDecl.push(new OneofDescriptorProto({ name: f.oneof.name })); }
      fd.oneofIndex = oneofIndex.get(f.oneof.name);
    } else if (f.opt) {
      fd.proto3Optional = true;
      synthetic.push(fd);
    }
    d.field.push(fd);
  }
  // proto3 `optional` fields get synthetic oneofs, declared after the real ones.
  for (const fd of synthetic) { fd.oneofIndex = d.oneofDecl.length; d.oneofDecl.push(new OneofDescriptorProto({ name: `_${fd.name}` })); }
  return d;
}
function enumProto(E) {
  return new EnumDescriptorProto({ name: E.typeName.split('.').pop(), value: E.values.map((v) => new EnumValueDescriptorProto({ name: v.name, number: v.no })) });
}

function fileProto(protoName, pkg, types, enums, deps) {
  const fdp = new FileDescriptorProto({ name: protoName, package: pkg, syntax: 'proto3', dependency: deps });
  const byName = new Map();
  const depth = (n) => n.slice(pkg.length + 1).split('.').length;
  // Parents first, so nested types find their container.
  for (const T of [...types].sort((a, b) => depth(a.typeName) - depth(b.typeName))) {
    const d = messageProto(T);
    byName.set(T.typeName, d);
    const parent = byName.get(T.typeName.slice(0, T.typeName.lastIndexOf('.')));
    (parent ? parent.nestedType : fdp.messageType).push(d);
  }
  for (const E of enums) {
    const parent = byName.get(E.typeName.slice(0, E.typeName.lastIndexOf('.')));
    (parent ? parent.enumType : fdp.enumType).push(enumProto(E));
  }
  return fdp;
}

const set = new FileDescriptorSet();
if (wkt.has('google/protobuf/timestamp.proto')) set.file.push(fileProto('google/protobuf/timestamp.proto', 'google.protobuf', [Timestamp], [], []));
for (const name of files) {
  const mod = await import(`${genDir}${name}_pb.js`);
  const src = readFileSync(`${genDir}${name}_pb.js`, 'utf8');
  const deps = [...src.matchAll(/from "\.\/(\w+)_pb\.js"/g)].map((m) => `${m[1]}.proto`);
  if (/import \{[^}]*\bTimestamp\b/.test(src)) deps.unshift('google/protobuf/timestamp.proto');
  const values = Object.values(mod);
  const types = values.filter(isMessage);
  const enums = values.map(enumInfo).filter(Boolean);
  set.file.push(fileProto(`${name}.proto`, 'livekit', types, enums, deps));
}

mkdirSync(outDir, { recursive: true });
writeFileSync(`${outDir}/livekit.fds`, set.toBinary());

// Readable .proto text of the same descriptors.
const scalarName = Object.fromEntries(Object.entries(ScalarType).filter(([, v]) => typeof v === 'number').map(([k, v]) => [v, k.toLowerCase()]));
function typeRef(fd) { return fd.typeName ? fd.typeName.slice(1) : scalarName[fd.type]; }
function printMessage(d, ind) {
  const out = [`${ind}message ${d.name} {`];
  const entries = new Map(d.nestedType.filter((n) => n.options?.mapEntry).map((n) => [n.name, n]));
  for (const n of d.nestedType.filter((n) => !n.options?.mapEntry)) out.push(...printMessage(n, ind + '  '));
  for (const e of d.enumType) out.push(...printEnum(e, ind + '  '));
  const line = (fd) => {
    const entry = fd.typeName && entries.get(fd.typeName.split('.').pop());
    if (entry) return `map<${typeRef(entry.field[0])}, ${typeRef(entry.field[1])}> ${fd.name} = ${fd.number};`;
    const label = fd.label === Label.REPEATED ? 'repeated ' : fd.proto3Optional ? 'optional ' : '';
    const opts = fd.options?.packed === false ? ' [packed = false]' : '';
    return `${label}${typeRef(fd)} ${fd.name} = ${fd.number}${opts};`;
  };
  const real = d.oneofDecl.map((o, i) => [o, i]).filter(([o]) => !d.field.some((f) => f.oneofIndex === undefined ? false : f.oneofIndex === d.oneofDecl.indexOf(o) && f.proto3Optional));
  for (const fd of d.field.filter((f) => f.oneofIndex === undefined || f.proto3Optional)) out.push(`${ind}  ${line(fd)}`);
  for (const [o, i] of real) {
    out.push(`${ind}  oneof ${o.name} {`);
    for (const fd of d.field.filter((f) => f.oneofIndex === i && !f.proto3Optional)) out.push(`${ind}    ${line(fd)}`);
    out.push(`${ind}  }`);
  }
  out.push(`${ind}}`);
  return out;
}
function printEnum(e, ind) { return [`${ind}enum ${e.name} {`, ...e.value.map((v) => `${ind}  ${v.name} = ${v.number};`), `${ind}}`]; }
for (const f of set.file.filter((f) => f.package === 'livekit')) {
  const text = [`// Rebuilt from @livekit/protocol's generated modules by extract-schema.mjs.`, `syntax = "proto3";`, `package livekit;`,
    ...f.dependency.map((d) => `import "${d}";`), '', ...f.enumType.flatMap((e) => printEnum(e, '')), ...f.messageType.flatMap((m) => printMessage(m, ''))].join('\n');
  writeFileSync(`${outDir}/${f.name}`, text + '\n');
}
console.log(`files: ${set.file.map((f) => `${f.name} (${f.messageType.length} messages, ${f.enumType.length} enums)`).join(', ')}`);
