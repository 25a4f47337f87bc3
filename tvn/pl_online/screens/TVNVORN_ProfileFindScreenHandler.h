// TVNVORN_ProfileFindScreenHandler: the profile search (GUI
// "VornholdProfilesFind_WIP"): profiles by name, rows "rank icon\name" with
// the profile id as data; a match opens the profile pop-up. The active flag
// holds from activation to deactivation. One instance (GetInstance while it
// lives). Main thread only.
#pragma once

#include "QVH_IProfileSearchResultsListener.h"
#include "TVNVORN_SearchScreen.h"

class TVNVORN_ProfileFindScreenHandler : public TVNVORN_SearchScreen, public QVH_IProfileSearchResultsListener
{
public:
	TVNVORN_ProfileFindScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts);
	~TVNVORN_ProfileFindScreenHandler() override;

	static TVNVORN_ProfileFindScreenHandler* GetInstance() { return ourInstance; }
	bool IsActive() const { return myActiveFlag; }

	bool Activate() override;
	bool Deactivate() override;
	// QVH_IProfileSearchResultsListener
	void ReceiveMatchingProfile(const QVH_Profile& aProfile) override;
	void NoMoreMatchingProfilesFound(bool aFoundFlag) override;

private:
	void PrivSetColumns() override;
	void PrivSend(const std::u16string& aText) override;
	void PrivStopListening() override;
	void PrivOpen(u32 anId) override;

	bool myActiveFlag = false;

	static TVNVORN_ProfileFindScreenHandler* ourInstance;
};
