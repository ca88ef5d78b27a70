#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <initializer_list>

// The committed fixtures, which Python's own cp932 codec wrote (fixtures/make_fixtures.py).
inline QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(PRIZE_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

// The escape code points that a name decoded from these bytes holds for them.
inline QString escapes(std::initializer_list<int> bytes)
{
    QString text;
    for (const int byte : bytes)
        text += QChar(char16_t(0xDC00 + byte));
    return text;
}
