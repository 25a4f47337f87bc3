// TVNVORN_ProfileEditScreenHandler: the profile pop-up's edit page (GUI
// "VornholdProfileEdit_WIP"), shown by the pop-up's Edit button on the own
// profile with its motto and homepage. Update (or Return in an input)
// sends both (message 122) and the pop-up's header shows them at once; the
// page stays open and reads no answer. While shown it sets the in-game
// input handler's text flag.
//
// Made by the profile pop-up, which owns it; one instance (GetInstance
// while it lives). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "TVNVORN_ProfileTabs.h"

#include <string>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_TextInput;

class TVNVORN_ProfileEditScreenHandler : public QG_Handler, public QG_IHideableScreen
{
public:
	static constexpr size_t TEXT_LENGTH = 255;

	TVNVORN_ProfileEditScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aData, const Ice* aTexts);
	~TVNVORN_ProfileEditScreenHandler() override;

	static TVNVORN_ProfileEditScreenHandler* GetInstance() { return ourInstance; }

	// The pop-up's pages hidden, then this one shown with the two texts.
	void ShowEdit(const std::u16string& aHomepage, const std::u16string& aMotto);

	bool Activate() override;
	bool Deactivate() override;
	bool Update() override;
	bool HandleEvent(QG_Event& anEvent) override;
	void Hide(bool aHideFlag) override;
	bool IsHidden() const { return myHiddenFlag; }

private:
	bool PrivInit();
	void PrivSend();

	TVNVORN_ProfileTabs myTabs;
	QG_Button* myUpdateButton = nullptr;
	QG_TextInput* myHomepageInput = nullptr;
	QG_TextInput* myMottoInput = nullptr;
	QG_Button* myEditButton = nullptr;
	std::u16string myHomepage;
	std::u16string myMotto;
	bool myWidgetsFlag = false;
	bool myHiddenFlag = true;

	static TVNVORN_ProfileEditScreenHandler* ourInstance;
};
