#pragma once

#include <QByteArray>

// Files written by Windows editors in the classroom arrive in Windows-1251. The editor keeps text
// as bytes, so this turns such bytes into UTF-8 on the pupil's request. Bytes below 0x80 stay as
// they are; every other byte becomes its Windows-1251 character, and 0x98, which Windows-1251
// leaves undefined, becomes U+0098 so that no byte is lost. Text that already is UTF-8 is not
// recognised: each of its multi-byte letters turns into two or three wrong characters.
QByteArray ConvertCp1251ToUtf8(const QByteArray& bytes);
