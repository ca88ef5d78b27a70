/*
 * Judges a typed prize name character by character after mapping it to the characters Windows
 * types, and encodes it to code page 932 only once every character passes, so the byte limit is
 * tested last.
 */
#include "format/prizename.h"

#include "format/cp932codec.h"

namespace tessaron {

namespace {

NameCheck::Verdict verdictOn(QStringView character)
{
    // Quotes and line breaks are tested before the codec, so they get their own verdicts whatever
    // the codec says.
    if (character == u"\"")
        return NameCheck::Verdict::DoubleQuote;
    if (character == u"\r" || character == u"\n")
        return NameCheck::Verdict::LineBreak;
    // The reader takes a NUL byte for the mark of a UTF-16 file.
    if (character == QChar(u'\0') || !Cp932Codec::canEncode(character))
        return NameCheck::Verdict::Unwritable;
    return NameCheck::Verdict::Keepable;
}

} // namespace

NameCheck checkName(QStringView typed)
{
    NameCheck check;
    const QString name = Cp932Codec::asWindowsTypes(typed);
    if (name.isEmpty()) {
        check.verdict = NameCheck::Verdict::Empty;
        return check;
    }
    for (qsizetype at = 0; at < name.size();) {
        // A surrogate pair is judged as one character; a lone surrogate is judged on its own.
        const qsizetype length
            = name[at].isHighSurrogate() && at + 1 < name.size() && name[at + 1].isLowSurrogate()
            ? 2
            : 1;
        const QStringView character = QStringView(name).sliced(at, length);
        check.verdict = verdictOn(character);
        if (!check.keepable()) {
            check.character = character.toString();
            return check;
        }
        at += length;
    }
    check.bytes = Cp932Codec::encode(name);
    if (check.bytes.size() > NameCheck::MaxTypedNameBytes)
        check.verdict = NameCheck::Verdict::TooLong;
    return check;
}

} // namespace tessaron
