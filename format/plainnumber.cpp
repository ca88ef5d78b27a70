/*
 * Parses the canonical decimal form, checking the length and the leading zero before the digits; a
 * maxDigits of 9 keeps the result within int.
 */
#include "format/plainnumber.h"

namespace tessaron {

std::optional<int> plainNumber(QByteArrayView word, int maxDigits)
{
    if (word.isEmpty() || word.size() > maxDigits || (word.size() > 1 && word.front() == '0'))
        return std::nullopt;
    int number = 0;
    for (const char digit : word) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        number = number * 10 + (digit - '0');
    }
    return number;
}

} // namespace tessaron
