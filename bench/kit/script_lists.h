#pragma once

class QWidget;

namespace platform {
class Profile;
}

namespace kit {

// Loads the script list and the option vocabularies from setup.cfg into the controls
// under root that carry their names (ListBoxPgm, ComboBox_Action, ...): a page
// passes itself and gets its own boxes filled; a control that does not exist is
// skipped. Also shows or hides PanelFontSpecial. Signals of the filled
// controls are blocked: loading is not an operator's change.
void LoadScriptLists(QWidget& root, const platform::Profile& settings);

}  // namespace kit
