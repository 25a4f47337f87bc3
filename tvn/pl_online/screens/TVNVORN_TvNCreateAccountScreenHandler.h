// TVNVORN_TvNCreateAccountScreenHandler: the account creation form (GUI
// "VornholdCreateAccount_WIP"): e-mail twice, password twice, a country and
// the service's two option boxes. Opened from the login screen
// (ShowCreateAccount), it stays hidden while the session prepares the
// creation and the terms screen (TVNVORN_LicenceScreenHandler) shows the
// terms of service and the privacy text; once both are accepted the form
// shows, and "myCreateButton" hands the account to the session. Declining,
// a timed-out or failed download (with "myConnect.myTosUnavailableError")
// and "myCancelButton" end the session's connection, which takes the
// player back to the login.
//
// The country list is the UTF-16 file named by the data node's
// "myCountryListFile": FF FE, then lines "name;code" (split at the first
// ";", lines without one skipped); an entry's value is its code's first two
// letters packed in 4 bytes (letters, then zeros). The country the service
// suggests, or "myCountryCode" of the data node, is selected unless the
// player changed a selection first.
//
// Made once by the session (GetInstance while it lives). Main thread only.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "TVNVORN_ILicenceListener.h"

#include <cstdint>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_CheckBox;
class QG_ComboBox;
class QG_TextInput;

class TVNVORN_TvNCreateAccountScreenHandler : public QG_Handler, public TVNVORN_ILicenceListener,
											  public QG_IHideableScreen
{
public:
	static constexpr s32 PASSWORD_LIMIT = 15;
	static constexpr s32 EMAIL_LIMIT = 62;

	TVNVORN_TvNCreateAccountScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aDataNode);
	~TVNVORN_TvNCreateAccountScreenHandler() override;

	static TVNVORN_TvNCreateAccountScreenHandler* GetInstance() { return ourInstance; }
	// The country the service suggested last (at most 3 characters).
	static const char* GetCountryCode() { return ourCountryCode.GetText(); }

	// Opens the form (hidden until the terms are accepted).
	void ShowCreateAccount();
	// The service's answer to the preparation: its suggested country.
	void OnPrepareCreateAccount(const char* aCountryCode);
	// The login screen empties the pairs of inputs.
	void ClearEmailInputs();
	void ClearPasswordInputs();

	// The packed value of a two-letter code, and back.
	static intptr_t PackCountryCode(const char* aCode);
	static void UnpackCountryCode(intptr_t aValue, char (&aCodeOut)[3]);
	// The create button's rule: a password, an e-mail of more than 5
	// characters holding "@" and ".", both repeated alike.
	static bool CanCreate(const char16_t* anEmail, const char16_t* aVerifyEmail, const char16_t* aPassword,
		const char16_t* aVerifyPassword);

	bool IsReady() const { return myReadyFlag; }
	bool AreTermsAccepted() const { return myTermsAcceptedFlag; }
	bool IsTouched() const { return myTouchedFlag; }

	// QG_Handler
	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;
	// TVNVORN_ILicenceListener
	void LicenceResult(u32 aResult) override;

private:
	bool PrivInit();
	bool PrivReadCountries();
	void PrivSelectCountry(const char* aCode);
	void PrivActivate();
	void PrivSetHidden(bool aHideFlag);
	void PrivCreate();

	bool myTermsAcceptedFlag = false;
	PLVORN_Client* mySession;
	QG_TextInput* myPasswordInput = nullptr;
	QG_TextInput* myVerifyPasswordInput = nullptr;
	QG_TextInput* myEmailInput = nullptr;
	QG_TextInput* myVerifyEmailInput = nullptr;
	QG_CheckBox* myFirstOptionBox = nullptr;
	QG_CheckBox* mySecondOptionBox = nullptr;
	QG_ComboBox* myCountryList = nullptr;
	QG_Button* myCreateButton = nullptr;
	const Ice* myData;
	bool myReadyFlag = false;
	bool myHiddenFlag = true;
	bool myTouchedFlag = false;

	static QC_StaticString<4> ourCountryCode;
	static TVNVORN_TvNCreateAccountScreenHandler* ourInstance;
};
