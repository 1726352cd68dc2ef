#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

// The file a user picks for an import, taken so that no pick can hang the
// program or fill its memory: a named pipe without a writer would wait in
// its open for good, a device such as /dev/zero never ends. Only a readable
// regular file (a link to one included) is taken, and only up to a size that
// no real import reaches. Every refusal is one Italian sentence naming the
// file as the user gave it.
namespace ImportFile {

// The largest file an import reads: a season is at most 366 lines of some
// 30 characters, so this holds many years of days in one file.
inline constexpr qint64 kMaxBytes = 1024 * 1024;

// Why the file at path cannot be imported, empty when it can. The file is
// opened without waiting and its kind asked of the open file, so the answer
// comes at once whatever lies at path.
[[nodiscard]] QString check(const QString &path);

// The whole content of the file at path into bytes, after the same check;
// why not when it cannot be read (bytes is then empty). No more than one
// byte past kMaxBytes is ever read, so a file that grows while it is read is
// refused as well.
[[nodiscard]] QString read(const QString &path, QByteArray &bytes);

// For tests: a step run between the look at the name and its open, where
// another program could give the name to another file (a pipe, a folder,
// another file). The programs run none. Answers the step it replaces.
using Step = std::function<void(const QByteArray &name)>;
Step setBetweenLookAndOpen(Step step);

} // namespace ImportFile
