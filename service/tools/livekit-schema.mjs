#!/usr/bin/env node
// Writes the .proto text of LiveKit's signalling schema from the @livekit/protocol package the client pins,
// so the service and the client can never disagree on a field number. The package carries no descriptors,
// only protobuf-es v1 runtime reflection (makeMessageType / makeEnum field lists); this script prints those
// back as proto3 source for protoc.
//
//   node livekit-schema.mjs NODE_MODULES OUT_DIR FILE.proto...
//
// FILE.proto... are the files the build expects: livekit_rtc.proto and every livekit_*.proto it imports,
// transitively. Any other set is an error, so a package update that adds an import fails here, loudly,
// instead of at link time.
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

const [nodeModules, outDir, ...expectedFiles] = process.argv.slice(2);
if (!nodeModules || !outDir || expectedFiles.length === 0) {
  console.error("usage: livekit-schema.mjs NODE_MODULES OUT_DIR FILE.proto...");
  process.exit(2);
}

const genDir = path.join(nodeModules, "@livekit/protocol/src/gen");
const { proto3, ScalarType } = await import(
  pathToFileURL(path.join(nodeModules, "@bufbuild/protobuf/dist/esm/index.js"))
    .href
);

const importPattern = /from "\.\/(\w+)_pb\.js"/g;
const usesTimestamp = (source) =>
  /import \{[^}]*\bTimestamp\b[^}]*\} from "@bufbuild\/protobuf"/.test(source);

// The generated modules reachable from livekit_rtc, dependencies first.
function moduleClosure(root) {
  const order = [];
  const visit = (name) => {
    if (order.includes(name)) return;
    const source = readFileSync(path.join(genDir, `${name}_pb.js`), "utf8");
    for (const match of source.matchAll(importPattern)) visit(match[1]);
    order.push(name);
  };
  visit(root);
  return order;
}

const scalarNames = Object.fromEntries(
  Object.entries(ScalarType)
    .filter(([, value]) => typeof value === "number")
    .map(([name, value]) => [value, name.toLowerCase()]),
);

function valueType(kind, T) {
  return kind === "scalar" ? scalarNames[T] : T.typeName;
}

function fieldLine(field) {
  if (field.kind === "map") {
    return `map<${scalarNames[field.K]}, ${valueType(field.V.kind, field.V.T)}> ${field.name} = ${field.no};`;
  }
  const label = field.repeated ? "repeated " : field.opt ? "optional " : "";
  // proto3 packs repeated numbers and enums unless told otherwise; protobuf-es marks the exceptions.
  const packable =
    field.kind === "enum" ||
    (field.kind === "scalar" &&
      field.T !== ScalarType.STRING &&
      field.T !== ScalarType.BYTES);
  const unpacked = field.repeated && packable && field.packed === false;
  return `${label}${valueType(field.kind, field.T)} ${field.name} = ${field.no}${unpacked ? " [packed = false]" : ""};`;
}

function printEnum(enumType, indent) {
  const name = enumType.typeName.split(".").pop();
  return [
    `${indent}enum ${name} {`,
    ...enumType.values.map(
      (value) => `${indent}  ${value.name} = ${value.no};`,
    ),
    `${indent}}`,
  ];
}

// A message with the messages and enums nested in it (those whose type name it prefixes by one level).
function printMessage(type, scope, indent) {
  const lines = [`${indent}message ${type.typeName.split(".").pop()} {`];
  for (const nested of scope.messagesIn(type.typeName))
    lines.push(...printMessage(nested, scope, `${indent}  `));
  for (const nested of scope.enumsIn(type.typeName))
    lines.push(...printEnum(nested, `${indent}  `));
  const oneofs = new Map();
  for (const field of type.fields.list()) {
    if (field.oneof) {
      if (!oneofs.has(field.oneof.name)) oneofs.set(field.oneof.name, []);
      oneofs.get(field.oneof.name).push(field);
    } else {
      lines.push(`${indent}  ${fieldLine(field)}`);
    }
  }
  for (const [name, fields] of oneofs) {
    lines.push(
      `${indent}  oneof ${name} {`,
      ...fields.map((f) => `${indent}    ${fieldLine(f)}`),
      `${indent}  }`,
    );
  }
  lines.push(`${indent}}`);
  return lines;
}

function enumTypeOf(value) {
  if (!value || typeof value !== "object") return undefined;
  try {
    return proto3.getEnumType(value);
  } catch {
    return undefined;
  }
}

const parentOf = (typeName) => typeName.slice(0, typeName.lastIndexOf("."));

async function protoText(name) {
  const file = path.join(genDir, `${name}_pb.js`);
  const source = readFileSync(file, "utf8");
  const exports = Object.values(await import(pathToFileURL(file).href));
  const messages = exports.filter(
    (v) =>
      typeof v === "function" && typeof v.typeName === "string" && v.fields,
  );
  const enums = exports.map(enumTypeOf).filter(Boolean);
  const scope = {
    messagesIn: (parent) =>
      messages.filter((m) => parentOf(m.typeName) === parent),
    enumsIn: (parent) => enums.filter((e) => parentOf(e.typeName) === parent),
  };
  const imports = [...source.matchAll(importPattern)].map(
    (m) => `${m[1]}.proto`,
  );
  if (usesTimestamp(source)) imports.unshift("google/protobuf/timestamp.proto");
  return [
    `// Generated by service/tools/livekit-schema.mjs from @livekit/protocol; do not edit.`,
    'syntax = "proto3";',
    "package livekit;",
    ...imports.map((i) => `import "${i}";`),
    "",
    ...scope.enumsIn("livekit").flatMap((e) => printEnum(e, "")),
    ...scope.messagesIn("livekit").flatMap((m) => printMessage(m, scope, "")),
    "",
  ].join("\n");
}

const modules = moduleClosure("livekit_rtc");
const produced = modules.map((m) => `${m}.proto`);
if ([...produced].sort().join() !== [...expectedFiles].sort().join()) {
  console.error(
    `livekit-schema: @livekit/protocol's schema is now made of ${produced.join(", ")}, but the build ` +
      `expects ${expectedFiles.join(", ")}; update the list in service/CMakeLists.txt`,
  );
  process.exit(1);
}
mkdirSync(outDir, { recursive: true });
for (const name of modules)
  writeFileSync(path.join(outDir, `${name}.proto`), await protoText(name));
