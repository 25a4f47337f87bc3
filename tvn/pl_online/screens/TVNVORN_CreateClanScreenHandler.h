// TVNVORN_CreateClanScreenHandler: the create-clan page of the online main
// menu (GUI "VornholdCreateClan_WIP") for a player without a clan: the full
// name (4 characters or more after trimming), the tag and the way the tag is
// shown beside member names, previewed with the player's own name
// ("[C]P", "P[C]", "-=C=-P", "C^P"). A name or tag holding a backslash,
// "__CLANNAME__", "__PROFILENAME__" or markup is refused before the request
// with the strange-name alert. The service's answer closes the page; a
// created clan opens its pop-up (TVNVORN_LadderScreen::OpenClan).
//
// Shown and hidden by the main menu (hidden is its GUI inactive). One
// instance (GetInstance while it lives). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_ClanListener.h"

#include <string>

class Ice;
class PLVORN_Client;
class QG_Button;
class QG_ComboBox;
class QG_TextInput;

class TVNVORN_CreateClanScreenHandler : public QG_Handler, public QVH_ClanListener, public QG_IHideableScreen
{
public:
	static constexpr u32 NAME_LIMIT = 31;
	static constexpr u32 TAG_LIMIT = 5;
	static constexpr u32 MIN_NAME_LENGTH = 4;

	TVNVORN_CreateClanScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts);
	~TVNVORN_CreateClanScreenHandler() override;

	static TVNVORN_CreateClanScreenHandler* GetInstance() { return ourInstance; }
	// The tag display patterns, in their order.
	static const char* GetPattern(u32 anIndex);
	// aText would break the list cells or the label templates it is shown in.
	static bool IsStrangeName(const char16_t* aText);

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;
	void Hide(bool aHideFlag) override;
	bool IsCreating() const { return myCreatingFlag; }

	// QVH_ClanListener
	bool OnCreateClanResponse(u8 aStatus, u32 aClanId) override;
	void OnFullClanInfoResponse(const QVH_ClanInfo& anInfo) override;
	void OnBriefClanInfoResponse(const QVH_ClanBriefInfo&) override {}
	void ReceiveClanInvite(const char16_t*, const char16_t*, u32, u32) override {}

private:
	bool PrivInit();
	void PrivRefreshPreviews();
	void PrivEmptyPreviews();
	bool PrivCanCreate() const;
	void PrivCreate();
	void PrivClose();

	PLVORN_Client* mySession;
	const Ice* myTexts;
	QG_TextInput* myNameInput = nullptr;
	QG_TextInput* myTagInput = nullptr;
	QG_Button* myOkButton = nullptr;
	QG_Button* myCancelButton = nullptr;
	QG_ComboBox* myDisplayAs = nullptr;
	bool myWidgetsFlag = false;
	bool myCreatingFlag = false;

	static TVNVORN_CreateClanScreenHandler* ourInstance;
};
