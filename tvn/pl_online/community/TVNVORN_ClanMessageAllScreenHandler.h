// TVNVORN_ClanMessageAllScreenHandler: the dialog in which a clan's leader
// writes one text to every member of the own clan (GUI
// "VornholdCLANDialog_WIP"), opened by the clan overview's message-all
// button. A text (up to 248 characters, trimmed; one of blanks only sends
// nothing) goes out as message 61 and is echoed as "HH:MM: text" in the
// dialog's list.
//
// Its widgets are looked up in order, each only after the one before was
// found; a missing one is logged and the dialog then does what its found
// widgets allow (without an input or a send button it sends nothing).
// One instance (GetInstance while it lives). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"

class Ice;
class QG_Button;
class QG_TextInput;
class QG_TextList;
class QG_Widget;

class TVNVORN_ClanMessageAllScreenHandler : public QG_Handler, public QG_IHideableScreen
{
public:
	static constexpr s32 INPUT_LENGTH = 248;
	static constexpr size_t TEXT_LENGTH = 255;

	TVNVORN_ClanMessageAllScreenHandler(QG_Manager* aManager, const Ice* aData, const Ice* aTexts);
	~TVNVORN_ClanMessageAllScreenHandler() override;

	static TVNVORN_ClanMessageAllScreenHandler* GetInstance() { return ourInstance; }

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool Update() override;
	bool HandleEvent(QG_Event& anEvent) override;
	void Hide(bool aHideFlag) override;
	bool IsHidden() const { return myHiddenFlag; }

private:
	void PrivSetup();
	void PrivSend();

	QG_TextList* myList = nullptr;
	QG_TextInput* myInput = nullptr;
	QG_Button* mySendButton = nullptr;
	QG_Widget* myTitle = nullptr;
	QG_Button* myCloseButton = nullptr;
	bool mySetupFlag = false;
	bool myHiddenFlag = true;

	static TVNVORN_ClanMessageAllScreenHandler* ourInstance;
};
