/*
 * Parses a Qt Designer .ui form into a flat list of UiWidget records and checks a built widget
 * tree against them with gtest expectations. ReadUiForm walks the XML with one QXmlStreamReader.
 * ReadWidget and ReadLayout recurse through nested widgets, layouts and items, and each widget's
 * record is appended before its children's, so the form's own widget comes first.
 * ExpectMatchesForm then finds each recorded widget under root by object name and checks its
 * class. It fills in what an omitted property means (WithDefaults) and compares property text
 * (Shown), label buddies, list entries, tab titles and visibility, skipping whatever the caller
 * names in setInCode.
 */
#include "tests/support/ui_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QXmlStreamReader>

namespace testsupport {

namespace {

// The properties whose value in the form is the value the widget shows.
const std::set<QString> kCompared = {"text",     "title",   "plainText",    "checked",
                                     "readOnly", "toolTip", "currentIndex", "editable",
                                     "value",    "minimum", "maximum"};

// Reads the value of the <property> or <attribute> the reader stands on and leaves
// it at its end; values that are no plain text (sizes, fonts) give nothing.
std::optional<QString> ReadValue(QXmlStreamReader& xml)
{
    // Each recognised child element overwrites the last, so the last plain value wins. If the
    // reader stands on a property holding only sizes or fonts, nothing is found and nullopt comes
    // back. readNextStartElement returns false at the element's own end, which is where it leaves
    // the reader.
    std::optional<QString> value;
    while (xml.readNextStartElement()) {
        const auto kind = xml.name();
        if (kind == u"string" || kind == u"bool" || kind == u"number" || kind == u"enum" ||
            kind == u"cstring")
            value = xml.readElementText();
        else
            xml.skipCurrentElement();
    }
    return value;
}

// Declared ahead because ReadLayout and ReadWidget call each other.
void ReadWidget(QXmlStreamReader& xml, std::vector<UiWidget>& widgets);

// Layouts and layout items make no record of their own. Walking through them keeps the widgets
// inside in file order, and spacers and other elements are skipped whole.
void ReadLayout(QXmlStreamReader& xml, std::vector<UiWidget>& widgets)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == u"widget")
            ReadWidget(xml, widgets);
        else if (xml.name() == u"layout" || xml.name() == u"item")
            ReadLayout(xml, widgets);
        else
            xml.skipCurrentElement();
    }
}

// An entry of a combo box or list: <item><property name="text">.
std::optional<QString> ReadEntry(QXmlStreamReader& xml)
{
    // An item with no text property gives nullopt. One whose text holds no plain value gives an
    // empty string.
    std::optional<QString> text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"property" && xml.attributes().value("name") == u"text")
            text = ReadValue(xml).value_or(QString());
        else
            xml.skipCurrentElement();
    }
    return text;
}

void ReadWidget(QXmlStreamReader& xml, std::vector<UiWidget>& widgets)
{
    // An index rather than a reference: the recursive ReadWidget calls push_back, which may
    // reallocate the vector and leave a reference dangling.
    const std::size_t at = widgets.size();
    UiWidget widget;
    widget.name = xml.attributes().value("name").toString();
    widget.className = xml.attributes().value("class").toString();
    widgets.push_back(std::move(widget));
    while (xml.readNextStartElement()) {
        const auto kind = xml.name();
        const QString name = xml.attributes().value("name").toString();
        if (kind == u"property") {
            const auto value = ReadValue(xml);
            // Properties with no plain value (geometry, fonts) are dropped altogether, even when
            // their name is in kCompared.
            if (!value) continue;
            // Only the exact text "false" hides; visible "true" leaves hidden false.
            if (name == "visible")
                widgets[at].hidden = *value == "false";
            else if (name == "buddy")
                widgets[at].buddy = *value;
            else if (kCompared.count(name))
                widgets[at].properties[name] = *value;
        } else if (kind == u"attribute") {
            const auto value = ReadValue(xml);
            if (name == "title" && value) widgets[at].tabTitle = *value;
        } else if (kind == u"item") {
            const auto entry = ReadEntry(xml);
            // The list is created at the first item, so a widget without items keeps nullopt and
            // is not compared. An item without text still holds its place as an empty string.
            if (!widgets[at].items) widgets[at].items = QStringList();
            widgets[at].items->append(entry.value_or(QString()));
        } else if (kind == u"widget") {
            ReadWidget(xml, widgets);
        } else if (kind == u"layout") {
            ReadLayout(xml, widgets);
        } else {
            xml.skipCurrentElement();
        }
    }
}

// Only QComboBox and QListWidget are read. Any other class gives an empty list, which matches only
// a form that declares no entries for it.
QStringList EntriesOf(const QWidget& widget)
{
    QStringList entries;
    if (const auto* box = qobject_cast<const QComboBox*>(&widget)) {
        for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
    } else if (const auto* list = qobject_cast<const QListWidget*>(&widget)) {
        for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
    }
    return entries;
}

// Texts as gtest prints them readably.
std::vector<std::string> Texts(const QStringList& list)
{
    std::vector<std::string> texts;
    for (const QString& text : list) texts.push_back(text.toStdString());
    return texts;
}

// The form writes booleans as "true"/"false"; the widget gives them as a QVariant.
QString Shown(const QVariant& value)
{
    // The form writes a bool as "true"/"false", so the QVariant is spelled the same way. Other
    // types go through toString, e.g. an int index 0 becomes "0".
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? "true" : "false";
    return value.toString();
}

// What a form means by leaving a property out: an empty edit, an unchecked box, the
// first entry of a list it fills.
std::map<QString, QString> WithDefaults(const UiWidget& declared)
{
    // try_emplace inserts only what the form left out, so a declared value always wins. Example: a
    // QComboBox with items {"a","b"} and no currentIndex gets currentIndex "0" and editable
    // "false". One with no items gets no currentIndex.
    std::map<QString, QString> properties = declared.properties;
    const auto is = [&](const char* className) { return declared.className == className; };
    if (is("QLineEdit") || is("QPlainTextEdit")) properties.try_emplace("readOnly", "false");
    if (is("QLineEdit")) properties.try_emplace("text", QString());
    if (is("QPlainTextEdit")) properties.try_emplace("plainText", QString());
    if (is("QCheckBox") || is("QRadioButton")) properties.try_emplace("checked", "false");
    if (is("QPushButton") || is("QToolButton") || is("QCheckBox") || is("QRadioButton"))
        properties.try_emplace("text", QString());
    if (is("QComboBox")) properties.try_emplace("editable", "false");
    if (is("QSpinBox")) properties.try_emplace("minimum", "0");
    if (is("QComboBox") && declared.items && !declared.items->isEmpty())
        properties.try_emplace("currentIndex", "0");
    return properties;
}

}  // namespace

std::vector<UiWidget> ReadUiForm(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // A read failure is recorded without aborting the test. The empty result then trips the
    // caller's ASSERT_FALSE.
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read the form " << path;
        return {};
    }
    QXmlStreamReader xml(&file);
    std::vector<UiWidget> widgets;
    while (xml.readNextStartElement()) {
        // continue descends into the <ui> root's children instead of skipping them. Other
        // top-level elements are skipped.
        if (xml.name() == u"ui") continue;
        if (xml.name() == u"widget")
            ReadWidget(xml, widgets);
        else
            xml.skipCurrentElement();
    }
    // readNextStartElement also stops on a parse error, so the error is checked only after the
    // loop. A partly read list is discarded.
    if (xml.hasError()) {
        ADD_FAILURE() << path << ": " << xml.errorString().toStdString();
        return {};
    }
    return widgets;
}

std::string BenchForm(const std::string& relative) { return std::string(SIGN_SOURCE_DIR) + "/" + relative; }

void ExpectMatchesForm(const QWidget& root, const std::string& formPath,
                       const std::set<std::string>& setInCode)
{
    const std::vector<UiWidget> widgets = ReadUiForm(formPath);
    ASSERT_FALSE(widgets.empty()) << formPath << " declares no widget";
    // One widget's checks; a missing widget ends only its own.
    const auto check = [&](std::size_t i) {
        const UiWidget& declared = widgets[i];
        const std::string name = declared.name.toStdString();
        // A bare widget name in setInCode skips every check for that widget, its existence
        // included.
        if (setInCode.count(name)) return;
        const auto fromForm = [&](const std::string& what) {
            return setInCode.count(name + "." + what) == 0;
        };
        SCOPED_TRACE(formPath + ": " + name);
        // findChild searches only descendants, so root is matched by its own name first.
        const QWidget* widget =
            root.objectName() == declared.name ? &root : root.findChild<QWidget*>(declared.name);
        // A page given itself stands for the form's own widget, whatever name it has.
        if (i == 0 && widget == nullptr) widget = &root;
        ASSERT_NE(widget, nullptr) << "missing control";
        // A control is of the form's class exactly; a page may be a subclass of its form's.
        if (i == 0) {
            // inherits accepts the form's class or any subclass of it. The EXPECT_EQ below needs
            // the exact class name, so a subclassed control fails.
            EXPECT_TRUE(widget->inherits(declared.className.toLatin1().constData()))
                << "a " << widget->metaObject()->className() << ", the form says "
                << declared.className.toStdString();
        } else {
            EXPECT_EQ(std::string(widget->metaObject()->className()), declared.className.toStdString());
        }
        for (const auto& [property, value] : WithDefaults(declared)) {
            // Keys come from WithDefaults, so a default can be excused through setInCode as
            // "Name.property" just like a declared value.
            if (!fromForm(property.toStdString())) continue;
            EXPECT_EQ(Shown(widget->property(property.toLatin1().constData())).toStdString(),
                      value.toStdString())
                << property.toStdString();
        }
        if (declared.buddy && fromForm("buddy")) {
            const auto* label = qobject_cast<const QLabel*>(widget);
            // If the widget is not a label or names no buddy, the rest of this widget's checks are
            // skipped.
            ASSERT_TRUE(label != nullptr && label->buddy() != nullptr) << "names no field";
            EXPECT_EQ(label->buddy()->objectName().toStdString(), declared.buddy->toStdString()) << "buddy";
        }
        if (declared.items && fromForm("items")) {
            EXPECT_EQ(Texts(EntriesOf(*widget)), Texts(*declared.items)) << "entries";
        }
        if (declared.tabTitle && fromForm("tab")) {
            // A tab page sits under the tab widget's internal stacked widget, so the tab widget is
            // the page's grandparent.
            const auto* tabs = qobject_cast<const QTabWidget*>(
                widget->parentWidget() ? widget->parentWidget()->parentWidget() : nullptr);
            ASSERT_NE(tabs, nullptr) << "not a page of a tab widget";
            EXPECT_EQ(tabs->tabText(tabs->indexOf(widget)).toStdString(), declared.tabTitle->toStdString())
                << "tab title";
            if (fromForm("visible")) {
                // A titled page is only expected to have its tab shown; the form's hidden flag is
                // not compared for it.
                EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(widget))) << "tab shown";
            }
        }
        // A tab widget shows one page at a time: its pages' own visibility is the tabs'.
        if (i > 0 && !declared.tabTitle && fromForm("visible")) {
            EXPECT_EQ(widget->isHidden(), declared.hidden) << "hidden";
        }
    };
    for (std::size_t i = 0; i < widgets.size(); ++i) check(i);
}

}  // namespace testsupport
