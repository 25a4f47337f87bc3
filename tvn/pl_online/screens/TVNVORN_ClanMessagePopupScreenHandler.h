// TVNVORN_ClanMessagePopupScreenHandler: the clan-wide messages (GUI
// "Vornhold_MessageAll"), handed over by the online main menu as they
// arrive. They gather in the list "myInstantMessageList", newest at the
// bottom, as "HH:MM: text" (local time, the text without markup or control
// characters), until the user closes the pop-up ("myCloseButton"), which
// forgets them. At most MAX_LINES are kept: the oldest goes first (logged).
//
// Made by the session (GetInstance while it lives); activated with the
// online main menu and hidden until a message comes. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"

#include <string>

class QG_Button;
class QG_TextLabel;
class QG_TextList;

class TVNVORN_ClanMessagePopupScreenHandler : public QG_Handler, public QG_IHideableScreen
{
public:
	static constexpr s32 MAX_LINES = 100;

	explicit TVNVORN_ClanMessagePopupScreenHandler(QG_Manager* aManager);
	~TVNVORN_ClanMessagePopupScreenHandler() override;

	static TVNVORN_ClanMessagePopupScreenHandler* GetInstance() { return ourInstance; }

	// aTime: seconds since 1970.
	void ShowMessage(const char16_t* aText, u32 aTime);
	bool IsHidden() const { return myHiddenFlag; }
	// "HH:MM: text" of aTime in local time.
	static std::u16string FormatLine(const char16_t* aText, u32 aTime);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;

private:
	bool PrivInit();

	QG_TextList* myList = nullptr;
	QG_TextLabel* myLabel = nullptr;
	QG_Button* myCloseButton = nullptr;
	bool myInitialisedFlag = false;
	bool myHiddenFlag = true;

	static TVNVORN_ClanMessagePopupScreenHandler* ourInstance;
};
