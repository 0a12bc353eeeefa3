#include "dissector/signframe_lua.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "protocol/data_layouts.h"

// Every field of every data layout and every command name reaches the plugin, and a
// field shared by two layouts (the alias record of ALAS and DELP) is declared once.
TEST(SignframeLua, DeclaresEveryLayoutFieldOnceAndNamesEveryCommand)
{
    const std::string lua = dissector::SignframeLua("9.9.9");
    EXPECT_NE(lua.find("-- The sign tools 9.9.9."), std::string::npos);
    std::set<std::string> keys;
    for (const protocol::DataLayout& layout : protocol::DataLayouts()) {
        for (const protocol::DataField& field : layout.fields) {
            const std::string abbrev =
                "\"signframe." + std::string(layout.prefix) + "." + std::string(field.key) + "\"";
            keys.insert(abbrev);
            EXPECT_NE(lua.find("F[" + abbrev.substr(0, 1) + abbrev.substr(11)), std::string::npos) << abbrev;
        }
    }
    for (const std::string& abbrev : keys) {
        std::size_t count = 0;
        for (std::size_t at = lua.find("(" + abbrev); at != std::string::npos;
             at = lua.find("(" + abbrev, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << abbrev;
    }
    for (const protocol::CommandName& name : protocol::CommandNames())
        EXPECT_NE(lua.find("  " + std::string(name.letters) + " = \"" + std::string(name.name) + "\","),
                  std::string::npos)
            << name.letters;
}

// The six layouts of the protocol view are decoded from the same rows the view shows.
TEST(SignframeLua, ViewLayoutsComeFromTheViewRows)
{
    for (const protocol::DataLayout& layout : protocol::DataLayouts()) {
        if (layout.viewLayout < 0) continue;
        const auto rows = protocol::kFrameLayouts[layout.viewLayout];
        ASSERT_EQ(layout.fields.size(), rows.size() - protocol::kRowsBeforeData - protocol::kRowsAfterData)
            << layout.command;
        for (std::size_t i = 0; i < layout.fields.size(); ++i) {
            const protocol::LayoutRow& row = rows[protocol::kRowsBeforeData + i];
            EXPECT_EQ(layout.fields[i].key, row.key);
            EXPECT_NE(row.text.find(layout.fields[i].label), std::string_view::npos) << row.text;
        }
    }
}
