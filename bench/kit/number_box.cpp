/*
 * Turns the sign id field and number texts into values. When a text does not parse, it shows the
 * conversion error box through the given dialogs, so callers only need to return on an empty
 * optional.
 */
#include "bench/kit/number_box.h"

#include <string>

#include "bench/fields/integer_field.h"
#include "bench/fields/sign_id.h"
#include "bench/kit/bench_host.h"

namespace kit {

std::optional<std::uint16_t> SignIdOf(BenchHost& host)
{
    const fields::SignIdField id = fields::ParseSignId(host.SignIdText());
    if (!id.value) host.ConversionError(id.error);
    return id.value;
}

std::optional<std::int32_t> NumberOf(Dialogs& boxes, std::string_view text)
{
    // Leading blanks are skipped before parsing. The QString overload below converts to UTF-8 and
    // follows this same path.
    const fields::IntegerField field = fields::ParseIntegerField(text, fields::LeadingBlanks::Skip);
    if (!field.value) boxes.ConversionError(field.error);
    return field.value;
}

std::optional<std::int32_t> NumberOf(Dialogs& boxes, const QString& text)
{
    const std::string utf8 = text.toStdString();
    return NumberOf(boxes, std::string_view(utf8));
}

}  // namespace kit
