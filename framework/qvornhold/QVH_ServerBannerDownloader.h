// QVH_ServerBannerDownloader: the local copy of a joined server's banner
// picture. A hosting server names its banner by web address; the join mode
// asks for it (Start) with itself as the callback. One file per address in
// the banner folder, named after the MD5 digest of the address (32
// upper-case hexadecimal digits) and the address's extension; a file less
// than seven days old is used without a request, else it is downloaded.
//
// The address comes from a hosting server, so from any player:
// - the extension is taken from the address's last path segment (after the
//   last '/', before any '?' or '#'): the letters and digits after its last
//   '.', one to five of them; an address without one starts nothing and
//   reports nothing;
// - a body beyond 2 MiB fails, and a complete body must decode as a picture
//   of its extension (QC_ImageFactory's loader) before it counts;
// - the body is written under "<name>.part" and renamed to the name only
//   when it is complete and decoded, so a cut download leaves nothing that
//   looks like a banner; a file that cannot be made fails at once.
// Every failure reports status 1 with an empty text and leaves no file.
//
// One download at a time: a new Start cancels the running one (its partial
// file goes) and only its callback hears of the result. Forget lets a
// callback that goes (the join mode can end mid-download) stop hearing.
//
// One process-wide instance (GetInstance ... DestroyInstance before the
// HTTP requester ends). Main thread only: the requester calls it back from
// its Update.
#pragma once

#include "QC_Types.h"
#include "QN_NetRequester.h"
#include "QVH_PartialFile.h"

#include <string>

class QVH_ServerBannerDownloader : public QN_INetHandler
{
public:
	class Callback
	{
	public:
		virtual ~Callback() = default;
		// 0 with the local file name when the banner is ready; 1 with an
		// empty text when it failed.
		virtual void ReceiveBanner(u32 aStatus, const char* aFileName) = 0;
	};

	static constexpr u32 NAME_LENGTH = 511;
	static constexpr s64 MAX_BANNER_BYTES = s64(2) << 20;
	static constexpr s64 KEEP_SECONDS = 604800;
	static constexpr u32 MAX_EXTENSION_LENGTH = 5;

	static QVH_ServerBannerDownloader* GetInstance();
	static void DestroyInstance();
	~QVH_ServerBannerDownloader() override;

	// The folder of the banner files (ends with '/'), set before each Start.
	void SetFolder(const char* aFolder) { myFolder = aFolder ? aFolder : ""; }
	void Start(const char* anAddress, Callback* aCallback);
	// A callback that goes stops hearing of its start.
	void Forget(const Callback* aCallback);

	// The extension of an address by the rule above, "" for none.
	static std::string GetAddressExtension(const char* anAddress);

	bool ReceiveData(const void* aData, s32 aByteCount, s64 aTotalLength) override;
	void RequestFailed(s32 aCode) override;
	void RequestComplete() override;

	const std::string& GetFolder() const { return myFolder; }
	const std::string& GetLocalFileName() const { return myLocalFileName; }
	bool IsDownloading() const { return myDownloadingFlag; }
	Callback* GetCallback() const { return myCallback; }

private:
	QVH_ServerBannerDownloader();
	// Cancels the running download and removes its partial file.
	void PrivCancel();
	// Removes what the download left, idle, status 1.
	void PrivFail();
	void PrivReport(u32 aStatus, const char* aFileName);

	std::string myFolder;
	std::string myLocalFileName;
	bool myDownloadingFlag = false;
	Callback* myCallback = nullptr;
	QVH_PartialFile myFile{MAX_BANNER_BYTES};
	QN_NetRequester* myRequester = nullptr;

	static QVH_ServerBannerDownloader* ourInstance;
};
