#include "prizes/cp932codec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/uset.h>

#include <array>
#include <bitset>
#include <memory>
#include <stdexcept>
#include <string>

namespace tessaron {

namespace {

constexpr char16_t EscapeBase = 0xDC00;
constexpr char16_t FirstEscape = 0xDC80;
constexpr char16_t LastEscape = 0xDCFF;

bool isEscape(char16_t unit)
{
    return unit >= FirstEscape && unit <= LastEscape;
}

// Bytes 80 to FF become escape code points; a byte below 80 is the ASCII character it always
// decodes to.
void appendEscaped(QString &text, char byte)
{
    const quint8 value = quint8(byte);
    text += QChar(value < 0x80 ? char16_t(value) : char16_t(EscapeBase + value));
}

// A low surrogate is always lone where the loop meets it: a high one before it would have taken
// it as its pair.
bool containsEscape(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
        } else if (isEscape(unit)) {
            return true;
        }
    }
    return false;
}

// ICU calls this for every character it cannot encode: an escape code point (a lone surrogate to
// ICU) becomes its byte, anything else "?".
void writeEscapeByte(const void *, UConverterFromUnicodeArgs *arguments, const UChar *units,
                     int32_t length, UChar32, UConverterCallbackReason reason, UErrorCode *status)
{
    if (reason > UCNV_IRREGULAR)
        return;
    const char byte = length == 1 && isEscape(units[0]) ? char(units[0] - EscapeBase) : '?';
    *status = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(arguments, &byte, 1, 0, status);
}

UConverter *openStrictConverter()
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open("windows-31j", &status);
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) {
        ucnv_close(converter);
        throw std::runtime_error(std::string("ICU cannot open the converter windows-31j: ")
                                 + u_errorName(status));
    }
    return converter;
}

// The converter's round-trip mappings, read out of ICU once: every character that windows-31j
// writes and reads back as itself, with its bytes. ICU also reads spellings that it never writes
// (87 90 and 81 E0 both read as ≒) and, without a word, leaves out or re-spells a few characters
// that it has no real mapping for (a zero-width space, U+F86F); neither kind is in here.
// A name in the spellings that ICU writes then reads with a look-up per character rather than a
// conversion there and back, which is what lets a full file of long names load in time.
class RoundTripTable
{
public:
    static const RoundTripTable &instance()
    {
        static const RoundTripTable table;
        return table;
    }

    bool canEncode(QStringView text) const
    {
        for (const QChar character : text) {
            if (!m_encodable[character.unicode()])
                return false;
        }
        return true;
    }

    // One character's spelling, one or two bytes long.
    bool isWritten(QByteArrayView spelling) const
    {
        if (spelling.size() == 1)
            return m_singles[quint8(spelling[0])];
        return m_pairCharacters[quint8(spelling[0]) << 8 | quint8(spelling[1])] != 0;
    }

    // Decodes bytes made of written spellings only; false at the first other byte. A byte that
    // is a character is never a lead byte, so the walk cannot get out of step.
    bool decode(QByteArrayView bytes, QString &text) const
    {
        text.resize(bytes.size());
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        const auto *byte = reinterpret_cast<const quint8 *>(bytes.data());
        const auto *end = byte + bytes.size();
        while (byte < end) {
            if (m_singles[*byte]) {
                *out++ = m_singleCharacters[*byte];
                byte += 1;
            } else if (end - byte >= 2 && m_pairCharacters[byte[0] << 8 | byte[1]] != 0) {
                *out++ = m_pairCharacters[byte[0] << 8 | byte[1]];
                byte += 2;
            } else {
                return false;
            }
        }
        text.truncate(out - reinterpret_cast<char16_t *>(text.data()));
        return true;
    }

private:
    RoundTripTable()
    {
        std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(openStrictConverter(),
                                                                     &ucnv_close);
        std::unique_ptr<USet, decltype(&uset_close)> set(uset_openEmpty(), &uset_close);
        UErrorCode status = U_ZERO_ERROR;
        ucnv_getUnicodeSet(converter.get(), set.get(), UCNV_ROUNDTRIP_SET, &status);
        std::u16string characters;
        for (int32_t range = 0; U_SUCCESS(status) && range < uset_getRangeCount(set.get());
             ++range) {
            UChar32 first = 0;
            UChar32 last = 0;
            uset_getItem(set.get(), range, &first, &last, nullptr, 0, &status);
            // This code page has nothing beyond the BMP.
            for (UChar32 c = first; c <= last && c <= 0xFFFF; ++c) {
                m_encodable.set(c);
                characters += char16_t(c);
            }
        }
        // Every character of the set in one conversion; the offsets say whose bytes are whose.
        std::string bytes(2 * characters.size(), '\0');
        std::vector<int32_t> owners(bytes.size());
        char *target = bytes.data();
        const UChar *source = characters.data();
        ucnv_fromUnicode(converter.get(), &target, bytes.data() + bytes.size(), &source,
                         characters.data() + characters.size(), owners.data(), true, &status);
        if (U_FAILURE(status))
            throw std::runtime_error("ICU cannot encode the characters that windows-31j maps");
        const size_t length = target - bytes.data();
        for (size_t i = 0; i < length; ++i) {
            const char16_t character = characters[owners[i]];
            const quint8 first = quint8(bytes[i]);
            if (i + 1 < length && owners[i + 1] == owners[i]) {
                m_pairCharacters[first << 8 | quint8(bytes[++i])] = character;
            } else {
                m_singles.set(first);
                m_singleCharacters[first] = character;
            }
        }
    }

    std::bitset<0x10000> m_encodable;
    std::bitset<0x100> m_singles;
    std::array<char16_t, 0x100> m_singleCharacters {};
    // Indexed by lead byte * 256 + trail byte; 0 where the pair is not a written spelling (no
    // pair spells U+0000).
    std::vector<char16_t> m_pairCharacters = std::vector<char16_t>(0x10000);
};

} // namespace

Cp932Codec::Cp932Codec()
    : m_converter(openStrictConverter())
{ }

Cp932Codec::~Cp932Codec()
{
    ucnv_close(m_converter);
}

bool Cp932Codec::appendStrictly(QStringView text, QByteArray &out)
{
    const qsizetype start = out.size();
    // Every UTF-16 unit gives at most two bytes in this code page.
    out.resize(start + 2 * text.size());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length
        = ucnv_fromUChars(m_converter, out.data() + start, int32_t(out.size() - start),
                          text.utf16(), int32_t(text.size()), &status);
    out.truncate(U_SUCCESS(status) ? start + length : start);
    return U_SUCCESS(status);
}

QString Cp932Codec::decode(QByteArrayView bytes)
{
    QString text;
    if (bytes.isEmpty() || RoundTripTable::instance().decode(bytes, text))
        return text;
    return decodeInRuns(bytes);
}

QString Cp932Codec::decodeInRuns(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    m_units.resize(bytes.size());
    m_offsets.resize(bytes.size());
    qsizetype position = 0;
    while (position < bytes.size()) {
        // ICU converts up to the first sequence that it refuses and says which bytes those were.
        const char *source = bytes.data() + position;
        UChar *target = m_units.data();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_resetToUnicode(m_converter);
        ucnv_toUnicode(m_converter, &target, m_units.data() + m_units.size(), &source,
                       bytes.data() + bytes.size(), m_offsets.data(), true, &status);
        qsizetype runEnd = bytes.size();
        if (U_FAILURE(status)) {
            // ICU never holds more than 32 refused bytes.
            char refused[32];
            int8_t refusedLength = sizeof refused;
            UErrorCode ignored = U_ZERO_ERROR;
            ucnv_getInvalidChars(m_converter, refused, &refusedLength, &ignored);
            runEnd = (source - bytes.data()) - refusedLength;
        }
        appendRun(text, bytes.sliced(position, runEnd - position),
                  QStringView(m_units.data(), target - m_units.data()), m_offsets.data());
        if (runEnd == bytes.size())
            break;
        // Only the first refused byte is escaped: the next one may begin a character.
        appendEscaped(text, bytes[runEnd]);
        position = runEnd + 1;
    }
    return text;
}

// characters are what ICU decoded from bytes, one UTF-16 unit per character (this code page has
// nothing beyond the BMP); offsets[i] is where character i begins in bytes.
void Cp932Codec::appendRun(QString &text, QByteArrayView bytes, QStringView characters,
                           const int32_t *offsets)
{
    const RoundTripTable &roundTrips = RoundTripTable::instance();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const qsizetype end = i + 1 < characters.size() ? offsets[i + 1] : bytes.size();
        const QByteArrayView spelling = bytes.sliced(offsets[i], end - offsets[i]);
        if (roundTrips.isWritten(spelling)) {
            text += characters[i];
        } else {
            // A spelling that Windows reads but never writes: both bytes stay as they are, so
            // that the trail byte cannot start a character of its own.
            for (const char byte : spelling)
                appendEscaped(text, byte);
        }
    }
}

QByteArray Cp932Codec::encode(QStringView text)
{
    QByteArray bytes;
    encode(text, bytes);
    return bytes;
}

void Cp932Codec::encode(QStringView text, QByteArray &out)
{
    if (text.isEmpty() || (canEncode(text) && appendStrictly(text, out)))
        return;
    if (containsEscape(text)) {
        // Escapes come from a file; they keep their bytes where those bytes read back as the
        // same name, which a name decoded from a file always does.
        const QByteArray bytes = encodeKeepingEscapes(text);
        if (decode(bytes) == text) {
            out += bytes;
            return;
        }
    }
    out += encodeCharacterwise(text);
}

QByteArray Cp932Codec::encodeKeepingEscapes(QStringView text)
{
    QByteArray bytes(2 * text.size(), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(m_converter, writeEscapeByte, nullptr, nullptr, nullptr, &status);
    const int32_t length = ucnv_fromUChars(m_converter, bytes.data(), int32_t(bytes.size()),
                                           text.utf16(), int32_t(text.size()), &status);
    bytes.truncate(U_SUCCESS(status) ? length : 0);
    // A status that already holds a failure would make ICU skip the call, and the lenient
    // callback would stay installed for every later conversion.
    UErrorCode restoring = U_ZERO_ERROR;
    ucnv_setFromUCallBack(m_converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &restoring);
    return bytes;
}

// Each character that reads back as itself keeps its bytes; every other one, escape code points
// included, becomes "?".
QByteArray Cp932Codec::encodeCharacterwise(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(2 * text.size());
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype length = QChar::isHighSurrogate(text[position].unicode())
                && position + 1 < text.size() && QChar::isLowSurrogate(text[position + 1].unicode())
            ? 2
            : 1;
        const QStringView character = text.sliced(position, length);
        if (!canEncode(character) || !appendStrictly(character, bytes))
            bytes += '?';
        position += length;
    }
    return bytes;
}

bool Cp932Codec::canEncode(QStringView text)
{
    return RoundTripTable::instance().canEncode(text);
}

} // namespace tessaron
