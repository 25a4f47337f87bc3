// TVNP_ServerPanel: the panel with the server's message of the day that the
// team and the role choice show: nine plates of its frame and the text
// background, the header label "myTUIText.myMOTDHeaderText", the text list
// with the message, and the banner with its background (kept hidden: no
// banner picture is set). Shown with a message, hidden without one.
//
// Main thread only.
#pragma once

#include <string>

class Ice;
class QG_Gui;
class QG_TextLabel;
class QG_TextList;
class QG_Widget;

class TVNP_ServerPanel
{
public:
	// Looks up the panel's widgets in aGui (TVNP_FindScreenWidget: each
	// missing one logged, aFoundFlag cleared).
	void Find(QG_Gui* aGui, bool& aFoundFlag);
	// The header from aTextData, the panel shown with aMessage as the text
	// list's single entry, or hidden for an empty message; the banner hidden.
	void Show(const Ice* aTextData, const std::string& aMessage);

private:
	// Left, right, background, four corners, two borders, the text
	// background.
	QG_Widget* myPlates[10] = {};
	QG_TextLabel* myHeader = nullptr;
	QG_TextList* myText = nullptr;
	QG_Widget* myBanner = nullptr;
	QG_Widget* myBannerBackground = nullptr;
};
