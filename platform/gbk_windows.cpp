/*
 * Converts between UTF-8 and GBK (code page 936) through UTF-16 with MultiByteToWideChar and
 * WideCharToMultiByte. The whole text is tried first; only when that fails is it walked piece by
 * piece to find the first piece that does not convert alone, and that offset goes to the shared
 * describers. GbkPairTable asks the system for each two-byte pair separately.
 */
#include <windows.h>

#include <optional>

#include "platform/gbk.h"
#include "platform/gbk_messages.h"

namespace platform {
namespace {

constexpr UINT kGbkCodePage = 936;

// UTF-16 of `bytes` in `codePage`, nullopt when a byte sequence is not valid there.
std::optional<std::wstring> ToWide(UINT codePage, std::string_view bytes)
{
    // Empty input returns at once, since the size query on it would give 0 and read as a failure.
    if (bytes.empty()) return std::wstring();
    const int size = static_cast<int>(bytes.size());
    // The first call, with no buffer, returns the UTF-16 length; MB_ERR_INVALID_CHARS makes it
    // return 0 on a bad sequence instead of substituting a character.
    const int needed = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (needed <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), needed);
    return wide;
}

// `wide` in `codePage`, nullopt when a character has no code there. Best-fit
// look-alikes are refused too: a sign must never show another character.
std::optional<std::string> FromWide(UINT codePage, std::wstring_view wide)
{
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    // CP_UTF8 takes only flags 0 and a null used-default pointer, so only GBK gets
    // WC_NO_BEST_FIT_CHARS and the flag that reports a default character.
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* defaultFlag = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const int needed =
        ::WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, defaultFlag);
    // usedDefault set by the size query means some character fell back to the default character,
    // so the text is refused.
    if (needed <= 0 || usedDefault) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), needed, nullptr, defaultFlag);
    return bytes;
}

std::optional<std::string> Through(UINT from, UINT to, std::string_view input)
{
    const auto wide = ToWide(from, input);
    return wide ? FromWide(to, *wide) : std::nullopt;
}

TextConversion Converted(std::string bytes) { return {std::move(bytes), {}}; }
TextConversion Failed(std::string error) { return {{}, std::move(error)}; }

}  // namespace

TextConversion Utf8ToGbk(std::string_view utf8)
{
    if (auto whole = Through(CP_UTF8, kGbkCodePage, utf8)) return Converted(std::move(*whole));
    // Character by character, to name the one that failed.
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = Utf8Length(static_cast<unsigned char>(utf8[at]));
        if (length == 0) return Failed(DescribeUtf8Failure(utf8, at, false));
        // A lead byte whose sequence runs past the end is reported as incomplete.
        if (at + length > utf8.size()) return Failed(DescribeUtf8Failure(utf8, at, true));
        if (!Through(CP_UTF8, kGbkCodePage, utf8.substr(at, length)))
            return Failed(DescribeUtf8Failure(utf8, at, false));
        at += length;
    }
    // When every character converts alone yet the whole text did not, the error points at the
    // start.
    return Failed(DescribeUtf8Failure(utf8, 0, false));
}

TextConversion GbkToUtf8(std::string_view gbk)
{
    if (auto whole = Through(kGbkCodePage, CP_UTF8, gbk)) return Converted(std::move(*whole));
    for (std::size_t at = 0; at < gbk.size();) {
        const auto lead = static_cast<unsigned char>(gbk[at]);
        // A byte 81-FE leads a two-byte character and any other byte stands alone.
        const std::size_t length = lead >= 0x81 && lead <= 0xFE ? 2 : 1;
        if (at + length > gbk.size()) return Failed(DescribeGbkFailure(gbk, at, true));
        if (!Through(kGbkCodePage, CP_UTF8, gbk.substr(at, length)))
            return Failed(DescribeGbkFailure(gbk, at, false));
        at += length;
    }
    // As with UTF-8, pieces that each convert alone leave the error at the start.
    return Failed(DescribeGbkFailure(gbk, 0, false));
}

std::vector<char32_t> GbkPairTable()
{
    std::vector<char32_t> codes(static_cast<std::size_t>(kGbkLeads * kGbkTrails), 0);
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            wchar_t out[2] = {};
            // Code page 936 holds only characters of the basic plane: one UTF-16 unit each.
            if (::MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, in, 2, out, 2) != 1) continue;
            // Index as described in gbk.h: lead 0x82 and trail 0x41 give 1 * 191 + 1 = 192.
            codes[static_cast<std::size_t>((lead - 0x81) * kGbkTrails + (trail - 0x40))] =
                static_cast<char32_t>(out[0]);
        }
    }
    return codes;
}

}  // namespace platform
