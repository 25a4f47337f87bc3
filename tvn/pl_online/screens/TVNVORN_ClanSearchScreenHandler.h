// TVNVORN_ClanSearchScreenHandler: the clan search (GUI
// "VornholdClanFind_WIP"): clans by name or tag, rows "tag\name" with the
// clan id as data; a match opens the clan pop-up. One instance (GetInstance
// while it lives). Main thread only.
#pragma once

#include "QVH_IClanSearchResultsListener.h"
#include "TVNVORN_SearchScreen.h"

class TVNVORN_ClanSearchScreenHandler : public TVNVORN_SearchScreen, public QVH_IClanSearchResultsListener
{
public:
	TVNVORN_ClanSearchScreenHandler(QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts);
	~TVNVORN_ClanSearchScreenHandler() override;

	static TVNVORN_ClanSearchScreenHandler* GetInstance() { return ourInstance; }

	// QVH_IClanSearchResultsListener
	void ReceiveMatchingClan(const QVH_ClanBriefInfo& aClan) override;
	void NoMoreMatchingClansFound(bool anyFoundFlag) override;

private:
	void PrivSend(const std::u16string& aText) override;
	void PrivStopListening() override;
	void PrivOpen(u32 anId) override;

	static TVNVORN_ClanSearchScreenHandler* ourInstance;
};
