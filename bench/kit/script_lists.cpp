/*
 * Loads setup.cfg's script names and option vocabularies into the controls found by object name
 * under a root widget, and shows or hides the special font panel. Each vocabulary is read once and
 * copied into every box it names.
 */
#include "bench/kit/script_lists.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QWidget>

#include "bench/content/program_scripts.h"
#include "platform/profile.h"

namespace kit {

namespace {

template <typename T>
T* Find(QWidget& root, std::string_view name)
{
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // findChild searches only descendants, so the root's own name is checked first; qobject_cast
    // gives nullptr when the root is not a T.
    if (root.objectName() == text) {
        return qobject_cast<T*>(&root);
    }
    return root.findChild<T*>(text);
}

QStringList ToStringList(const std::vector<std::string>& names)
{
    QStringList list;
    for (const auto& name : names) {
        list << QString::fromStdString(name);
    }
    return list;
}

}  // namespace

void LoadScriptLists(QWidget& root, const platform::Profile& settings)
{
    if (auto* panel = Find<QWidget>(root, "PanelFontSpecial")) {
        panel->setVisible(content::FontPanelShown(settings));
    }
    if (auto* list = Find<QListWidget>(root, "ListBoxPgm")) {
        const QSignalBlocker blocker(list);
        list->clear();
        list->addItems(ToStringList(content::ScriptNames(settings)));
    }
    const std::string language = content::ScriptLanguage(settings);
    for (const auto& vocabulary : content::Vocabularies()) {
        const QStringList names = ToStringList(content::ReadVocabulary(settings, vocabulary, language));
        for (const auto box : vocabulary.boxes) {
            auto* combo = Find<QComboBox>(root, box);
            // A box named by the vocabulary but absent under root is skipped, and the remaining
            // boxes are still filled.
            if (!combo) {
                continue;
            }
            const QSignalBlocker blocker(combo);
            combo->clear();
            combo->addItems(names);
            const bool second = box == vocabulary.secondSelected;
            // The vocabulary's secondSelected box starts on entry 1 when there are at least two
            // names, else on none; every other box starts on entry 0, or on none when the list is
            // empty.
            combo->setCurrentIndex(second ? (names.size() > 1 ? 1 : -1) : (names.isEmpty() ? -1 : 0));
        }
    }
}

}  // namespace kit
