#pragma once

#include "format/cp932codec.h"

#include <QByteArray>
#include <QString>

// A name's bytes in the prize file, as the tables of the tests hold them: "景品" -> 8C 69 95 69.
inline QByteArray cp932(const QString &text)
{
    return tessaron::Cp932Codec::encode(text);
}
