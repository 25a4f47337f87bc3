// TVNVORN_ProfileLadderScreenHandler: the player ladder page of the online
// main menu (GUI "VornholdProfileLadder_WIP"): rows "place\score\rank
// icon\name", each holding a copy of its profile. A page comes whole from
// the server tracker and is told apart by its request id: an answer to an
// older request is dropped. Its first showing asks for the page around the
// player's own profile; a typed place beyond the ladder's end is reported.
// Opening a profile goes through TVNVORN_LadderScreen::OpenProfile after
// the profile was put in the profile cache. One instance
// (GetInstance while it lives). Main thread only.
#pragma once

#include "QVH_IPlayerLadderListener.h"
#include "QVH_IProfileSearchResultsListener.h"
#include "TVNVORN_LadderScreen.h"

#include <memory>
#include <vector>

class TVNVORN_ProfileLadderScreenHandler : public TVNVORN_LadderScreen,
										   public QVH_IPlayerLadderListener,
										   public QVH_IProfileSearchResultsListener
{
public:
	TVNVORN_ProfileLadderScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts);
	~TVNVORN_ProfileLadderScreenHandler() override;

	static TVNVORN_ProfileLadderScreenHandler* GetInstance() { return ourInstance; }

	u32 GetLastRequestId() const { return myLastRequestId; }
	bool HasPreviousPage() const { return myPreviousPageFlag; }
	bool HasNextPage() const { return myNextPageFlag; }

	// QVH_IPlayerLadderListener
	void ReceivePlayerLadder(const Page& aPage) override;
	// QVH_IProfileSearchResultsListener
	void ReceiveMatchingProfile(const QVH_Profile& aProfile) override;
	void NoMoreMatchingProfilesFound(bool aFoundFlag) override;

private:
	void PrivSetColumns() override;
	bool PrivSend(u32 aPlace, u32 anId) override;
	void PrivForgetPage() override;
	void PrivStartSearch(const std::u16string& aName) override;
	void PrivNoSearch() override;
	void PrivOnMatch() override { PrivClearRows(); }
	void PrivOnShown() override;
	u32 PrivRowId(s32 aRow) const override;
	void PrivOpenRow(s32 aRow) override;
	void PrivMissingRow() override;
	void PrivAfterPage() override;
	void PrivAfterLabel(u32 aPageIndex) override;
	void PrivUpdateButtons() override;
	bool PrivPlaceSelects(u32 aPlace) const override { return aPlace >= 1 && aPlace <= myTotal; }
	u32 PrivOwnId() const override;
	void PrivClearRows();

	std::vector<std::unique_ptr<QVH_Profile>> myRowProfiles;
	u32 myLastRequestId = 0;
	bool myClearOnNextRowFlag = false;
	bool myPreviousPageFlag = false;
	bool myNextPageFlag = false;

	static std::u16string ourPageTemplate;
	static TVNVORN_ProfileLadderScreenHandler* ourInstance;
};
