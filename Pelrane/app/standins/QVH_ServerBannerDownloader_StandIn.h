// QVH_ServerBannerDownloader_StandIn: the process's server-banner
// downloader until the online-service client exists. It keeps what it was
// asked (the folder, the host's address, the callback) and downloads
// nothing, so its callback is never called; the view's banner widgets (the
// in-game HUD) are not built either, and a banner handed to the view is
// kept here.
//
// Threads: the main thread.
#pragma once

#include "QC_Types.h"

#include <string>

class QVH_ServerBannerDownloader_StandIn
{
public:
	// The receiver of one start's result: status 0 with the local file name
	// when the banner is ready, 1 with an empty text when it failed.
	class Callback
	{
	public:
		virtual ~Callback() = default;
		virtual void ReceiveBanner(u32 aStatus, const char* aFileName) = 0;
	};

	static QVH_ServerBannerDownloader_StandIn* GetInstance()
	{
		static QVH_ServerBannerDownloader_StandIn downloader;
		return &downloader;
	}

	void SetFolder(const std::string& aFolder) { myFolder = aFolder; }
	void Start(const char* anAddress, Callback* aCallback)
	{
		myAddress = anAddress ? anAddress : "";
		myCallback = aCallback;
		++myStartCount;
	}
	// A callback that goes stops hearing of its start.
	void Forget(const Callback* aCallback)
	{
		if (myCallback == aCallback)
			myCallback = nullptr;
	}
	// The view shows the banner file (its two banner widgets).
	void ShowInView(const std::string& aFileName) { myShownFile = aFileName; }

	const std::string& GetFolder() const { return myFolder; }
	const std::string& GetAddress() const { return myAddress; }
	Callback* GetCallback() const { return myCallback; }
	u32 GetStartCount() const { return myStartCount; }
	const std::string& GetShownFile() const { return myShownFile; }

private:
	QVH_ServerBannerDownloader_StandIn() = default;
	std::string myFolder;
	std::string myAddress;
	Callback* myCallback = nullptr;
	u32 myStartCount = 0;
	std::string myShownFile;
};
