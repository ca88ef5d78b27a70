#include "format/cp932codec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/uset.h>

#include <array>
#include <bitset>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace tessaron {

namespace {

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
// A name in the spellings that ICU writes then decodes with a look-up per character rather than a
// conversion, which is what lets a list of every prize show at once.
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

// ICU calls this for every byte sequence it cannot decode: each of its bytes shows as U+FFFD.
void writeReplacement(const void *, UConverterToUnicodeArgs *arguments, const char *,
                      int32_t length, UConverterCallbackReason reason, UErrorCode *status)
{
    if (reason > UCNV_IRREGULAR)
        return;
    *status = U_ZERO_ERROR;
    for (int32_t i = 0; i < length && U_SUCCESS(*status); ++i) {
        const UChar replacement = QChar::ReplacementCharacter;
        ucnv_cbToUWriteUChars(arguments, &replacement, 1, 0, status);
    }
}

using Converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

// One converter a thread, each with its own state.
UConverter *strictConverter()
{
    thread_local const Converter converter(openStrictConverter(), &ucnv_close);
    return converter.get();
}

UConverter *replacingConverter()
{
    thread_local const Converter converter = [] {
        Converter opened(openStrictConverter(), &ucnv_close);
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setToUCallBack(opened.get(), writeReplacement, nullptr, nullptr, nullptr, &status);
        return opened;
    }();
    return converter.get();
}

// Appends ICU's bytes for one character; false, with out as it was, where it has no mapping.
bool appendStrictly(QStringView character, QByteArray &out)
{
    const qsizetype start = out.size();
    // Every UTF-16 unit gives at most two bytes in this code page.
    out.resize(start + 2 * character.size());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length
        = ucnv_fromUChars(strictConverter(), out.data() + start, int32_t(out.size() - start),
                          character.utf16(), int32_t(character.size()), &status);
    out.truncate(U_SUCCESS(status) ? start + length : start);
    return U_SUCCESS(status);
}

// Input methods' characters and the ones Windows types for the same bytes.
constexpr std::pair<char16_t, char16_t> WindowsTypes[] = {
    {u'\u301C', u'\uFF5E'}, {u'\u2212', u'\uFF0D'}, {u'\u2014', u'\u2015'}, {u'\u2016', u'\u2225'},
    {u'\u00A2', u'\uFFE0'}, {u'\u00A3', u'\uFFE1'}, {u'\u00AC', u'\uFFE2'},
};

} // namespace

QString Cp932Codec::decode(QByteArrayView bytes)
{
    QString text;
    if (bytes.isEmpty() || RoundTripTable::instance().decode(bytes, text))
        return text;
    // Every byte gives at most one UTF-16 unit, a replacement character included.
    text.resize(bytes.size());
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = replacingConverter();
    ucnv_resetToUnicode(converter);
    const int32_t length
        = ucnv_toUChars(converter, reinterpret_cast<UChar *>(text.data()), int32_t(text.size()),
                        bytes.data(), int32_t(bytes.size()), &status);
    text.truncate(U_SUCCESS(status) ? length : 0);
    return text;
}

// Each character that reads back as itself keeps its bytes; every other one becomes "?".
QByteArray Cp932Codec::encode(QStringView text)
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

QString Cp932Codec::asWindowsTypes(QStringView text)
{
    QString typed = text.toString();
    for (QChar &character : typed) {
        for (const auto &[onLinux, onWindows] : WindowsTypes) {
            if (character == onLinux)
                character = onWindows;
        }
    }
    return typed;
}

} // namespace tessaron
