// PLP_BannerWidgets_StandIn: the view's two banner widgets (the in-game
// HUD) until they are built: the join mode hands them the downloaded
// server banner's file, which is kept here and not drawn.
//
// Threads: the main thread.
#pragma once

#include <string>

class PLP_BannerWidgets_StandIn
{
public:
	static PLP_BannerWidgets_StandIn* GetInstance()
	{
		static PLP_BannerWidgets_StandIn widgets;
		return &widgets;
	}

	// The view shows the banner file (its two banner widgets).
	void ShowInView(const std::string& aFileName) { myShownFile = aFileName; }
	const std::string& GetShownFile() const { return myShownFile; }

private:
	PLP_BannerWidgets_StandIn() = default;
	std::string myShownFile;
};
