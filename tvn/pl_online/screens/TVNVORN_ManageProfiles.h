// TVNVORN_ManageProfiles: the account's profiles (GUI "New_ManageProfiles"),
// shown after the login screen's profile button fetched them. One row per
// profile in "myMultiColumn_Profiles" (the rank's picture, the name; the
// row's value is the profile id); the label "myText_ActiveProfile" names the
// profile used last ("__PEERPROFILENAME__" of its text). Set active, or two
// clicks on one row less than 500 ms apart, log in with the selected
// profile through the login screen; Remove asks (yes/no) before the session
// deletes it; Add opens the nested dialog AddProfileScreenHandler (GUI
// "New_ManageProfiles_Add"), also opened by the session when a login needs
// a profile first. An account holds at most five profiles: Add is disabled
// at five. Cancel ends the session's connection.
//
// A profile name needs three letters or more (Unicode letters, whatever the
// user's locale: QC_WideIsAlpha) and none of ( ) < = > [ \ ] ^ { }.
//
// Embedded in the session (GetInstance while it lives). Times read the
// online clock (QVH_Clock). Main thread only.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"
#include "QG_Handler.h"
#include "TVNVORN_QuestionYesNo.h"

#include <cstdint>
#include <string>

class PLVORN_Client;
class QG_Button;
class QG_MultiColumnTextList;
class QG_TextInput;
class QG_TextLabel;
class QVH_Profile;

class TVNVORN_ManageProfiles : public QG_Handler, public TVNVORN_QuestionYesNo::QuestionListener
{
public:
	static constexpr u32 MAX_PROFILES = 5;
	static constexpr u32 DOUBLE_CLICK_MS = 500;
	static constexpr s32 NAME_LIMIT = 13;
	static constexpr u32 NAME_SEND_LENGTH = 24;
	static constexpr u32 MIN_NAME_LETTERS = 3;
	// The question's value: 'dele'.
	static constexpr uintptr_t QUESTION_DELETE = 0x64656C65;

	class AddProfileScreenHandler : public QG_Handler
	{
	public:
		AddProfileScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession);

		bool IsReady() const { return myReadyFlag; }
		bool Activate() override;
		bool Deactivate() override { return true; }
		bool HandleEvent(QG_Event& anEvent) override;
		bool Update() override;

	private:
		PLVORN_Client* mySession;
		bool myReadyFlag = false;
		QG_TextInput* myNameInput = nullptr;
		QG_Button* myOkButton = nullptr;
		QG_Button* myCancelButton = nullptr;
	};

	TVNVORN_ManageProfiles(QG_Manager* aManager, PLVORN_Client* aSession);
	~TVNVORN_ManageProfiles() override;

	static TVNVORN_ManageProfiles* GetInstance() { return ourInstance; }

	// The account's profiles as the service listed them.
	void SetProfiles(u32 aLastUsedProfileId, u32 aCount, const QVH_Profile* aProfiles);
	// The selected row's profile id, 0 without a selection.
	u32 GetSelectedProfileId() const;
	void ShowAddProfile();
	AddProfileScreenHandler& GetAddProfile() { return myAddProfile; }
	bool IsReady() const { return myReadyFlag; }

	// Letters in aName, and whether it holds a character a name may not.
	static u32 CountLetters(const char16_t* aName);
	static bool HasStrangeCharacter(const char16_t* aName);
	// aText with every aPlaceholder replaced by aValue, in one pass.
	static std::u16string Fill(const char16_t* aText, const char16_t* aPlaceholder, const char16_t* aValue);

	// QG_Handler
	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	// TVNVORN_QuestionYesNo::QuestionListener
	void OnQuestionResponse(s32 anAnswer, uintptr_t aUserValue) override;

private:
	bool PrivInit();
	void PrivLogInWith(u32 aProfileId);
	std::u16string PrivSelectedName() const;

	AddProfileScreenHandler myAddProfile;
	PLVORN_Client* mySession;
	bool myReadyFlag = false;
	QG_TextLabel* myActiveProfileLabel = nullptr;
	QG_MultiColumnTextList* myProfileList = nullptr;
	QG_Button* myAddButton = nullptr;
	QG_Button* myRemoveButton = nullptr;
	QG_Button* myCancelButton = nullptr;
	QG_Button* mySetActiveButton = nullptr;
	QC_StaticLocString<256> myLabelTemplate;

	static u32 ourLastClickedProfileId;
	static u32 ourLastClickMs;
	static TVNVORN_ManageProfiles* ourInstance;
};
