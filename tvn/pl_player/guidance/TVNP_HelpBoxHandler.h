// TVNP_HelpBoxHandler: the one-line help box (GUI "HelpBox") with an
// optional icon, shown and hidden by the in-world interface and hidden by
// the full-screen tip and the objective browser. Without an icon the text
// starts where the icon stands; with one, at its own place. The first
// activation binds the background, the icon and the label ("Failed to find
// widget '%s'" fails it), records both places and hides the box. Main
// thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <string>

class QG_TextLabel;
class QG_Widget;

class TVNP_HelpBoxHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "HelpBox";

	explicit TVNP_HelpBoxHandler(QG_Manager* aManager);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& /*anEvent*/) override { return true; }
	// While shown: the icon and the label's place and text.
	bool Update() override;

	// Shows aText with the icon prefab anIcon (empty or null: no icon).
	void Show(const char* anIcon, const char16_t* aText);
	// Hides the box and forgets its icon and text.
	void Hide();

	bool IsShown() const { return myShownFlag; }

private:
	QG_Widget* myBackground = nullptr;
	QG_Widget* myIcon = nullptr;
	QG_TextLabel* myLabel = nullptr;
	// The label's x (screen fraction) without an icon (the icon's) and with
	// one (its own).
	f32 myNoIconX = 0.0f;
	f32 myIconX = 0.0f;
	std::string myIconName;
	std::u16string myText;
	bool myShownFlag = false;
	bool myActivatedFlag = false;
};
