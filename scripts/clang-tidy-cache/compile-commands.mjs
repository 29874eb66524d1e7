// Reading a compilation database: shell-quoted commands into argument lists, and the precompiled header
// taken out of a unit's flags.

// Splits a POSIX shell command line into words (single and double quotes, backslash escapes).
export function splitShellWords(command) {
  const words = [];
  let word = '';
  let inWord = false;
  for (let i = 0; i < command.length; i++) {
    const c = command[i];
    if (c === "'") {
      const end = command.indexOf("'", i + 1);
      if (end < 0) throw new Error(`unterminated quote in: ${command}`);
      word += command.slice(i + 1, end);
      i = end;
      inWord = true;
    } else if (c === '"') {
      for (i++; i < command.length && command[i] !== '"'; i++) {
        if (command[i] === '\\' && i + 1 < command.length && '"\\$`'.includes(command[i + 1])) i++;
        word += command[i];
      }
      if (i >= command.length) throw new Error(`unterminated quote in: ${command}`);
      inWord = true;
    } else if (c === '\\' && i + 1 < command.length) {
      word += command[++i];
      inWord = true;
    } else if (/\s/.test(c)) {
      if (inWord) words.push(word);
      word = '';
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push(word);
  return words;
}

// CMake's precompiled header reaches a unit as "-include <dir>/cmake_pch.hxx" (with -Winvalid-pch); the
// compiled header beside it is GCC's format, which clang cannot read, and the unit must stand on its own.
export function withoutPrecompiledHeader(entry) {
  const args = [];
  for (let i = 0; i < entry.arguments.length; i++) {
    const arg = entry.arguments[i];
    if (arg === '-include' && /cmake_pch\.hxx$/.test(entry.arguments[i + 1] ?? '')) {
      i++;
      continue;
    }
    if (/^-include.*cmake_pch\.hxx$/.test(arg) || arg === '-Winvalid-pch') continue;
    args.push(arg);
  }
  return { ...entry, arguments: args };
}
