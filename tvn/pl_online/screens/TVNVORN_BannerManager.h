// TVNVORN_BannerManager: the service's promotion banners. It keeps the
// banners the service named (messages 73, 75, 77 through the messaging
// service), downloads their pictures over HTTP into its cache folder,
// proves each file by its Tiger digest (the banner id is the digest's first
// eight bytes, little-endian), tells the service which banner it is about
// to show (message 76) and hands the cached picture's path to the screen
// once the service agrees. The banner screen asks for rotation banners
// (PickBanner), the loading screen for the banner of a key (RequestBanner).
//
// Cache folder: "banners" in the user's cache folder ($XDG_CACHE_HOME, else
// ~/.cache, then "Torvane"; SetCacheFolder for tests). A picture is
// "<folder>/<16 upper-case hex digits of the id>.dds"; the name is always
// made from the id, never taken from a file.
//
// History file "history.dat" in the cache folder, records without header:
//
//   bytes  field
//   8      banner id (u64, little-endian)
//   4      shown count (u32)
//   4      key (u32)
//   1      kind (0 rotation, 1 keyed)
//   1      name length n (the writer writes 32)
//   n      name bytes (the writer writes the 32-byte name buffer)
//
// Reading stops at the first record that is not whole or whose name length
// is above 32; the stored name is not used (the picture's path is rebuilt
// from the id). A downloaded picture larger than 4 MiB, and banner lists
// beyond MAX_ENTRIES, are refused.
//
// One instance (GetInstance while it lives), made by the session with its
// screens. Main thread only; the HTTP callbacks arrive in the requester's
// update, the clock is the online clock (QVH_Clock).
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"
#include "QN_NetRequester.h"
#include "QVH_IBannerMessagingListener.h"
#include "QVH_Tiger.h"

#include <cstdio>
#include <string>
#include <vector>

class TVNVORN_IBannerListener;

class TVNVORN_BannerManager : public QVH_IBannerMessagingListener, public QN_INetHandler
{
public:
	static constexpr u32 WORK_INTERVAL_MS = 5000;
	static constexpr u32 DEFAULT_ROTATION_MS = 60000;
	static constexpr u32 HISTORY_EVERY = 10;
	static constexpr s64 MAX_PICTURE_BYTES = s64(4) << 20;
	static constexpr u32 MAX_ENTRIES = 256;
	static constexpr u32 NAME_LENGTH = 32;
	enum : u8
	{
		KIND_ROTATION = 0,
		KIND_KEYED = 1,
		KIND_BLANK = 255,
	};

	struct Entry
	{
		QC_StaticString<256> myAddress;
		u64 myBannerId = 0;
		u32 myShownCount = 0;
		u32 myKey = 0;
		u8 myKind = KIND_BLANK;
		bool myCachedFlag = false;
	};
	struct ListRequest
	{
		u32 myKey = 0;
		bool myAnsweredFlag = false;
		TVNVORN_IBannerListener* myListener = nullptr;
	};
	struct Slot
	{
		TVNVORN_IBannerListener* myListener = nullptr;
		u64 myBannerId = 0;
		bool myConfirmedFlag = false;
	};

	static TVNVORN_BannerManager* Create();
	static void Destroy();
	static TVNVORN_BannerManager* GetInstance() { return ourInstance; }
	// The cache folder of managers made afterwards (empty: the default).
	static void SetCacheFolder(const char* aFolder);

	// The history records of aBytes, as the reading above takes them.
	static std::vector<Entry> ReadHistory(const u8* aBytes, size_t aLength);
	// "<16 hex digits>.dds".
	static std::string FileNameOf(u64 aBannerId);
	// The first eight bytes of the file's Tiger digest; false when it cannot
	// be read.
	static bool DigestIdOfFile(const std::string& aPath, u64& anIdOut);

	// Per frame (the banner and loading screens): false without the
	// messaging service or the cache folder.
	bool Update();
	void PickBanner(TVNVORN_IBannerListener* aListener);
	void RequestBanner(TVNVORN_IBannerListener* aListener, u32 aKey);
	// A listener that goes hears nothing more.
	void ForgetListener(TVNVORN_IBannerListener* aListener);
	u32 GetRotationInterval() const { return myRotationMs; }

	const std::vector<Entry>& GetEntries() const { return myEntries; }
	const std::string& GetCacheFolder() const { return myFolder; }
	// "<folder>/<name>"; empty when none can be built.
	std::string PathOf(const Entry& anEntry) const;

	// QVH_IBannerMessagingListener
	void ReceiveBannerList(const QVH_BannerList& aList) override;
	void ReceiveBannerAnswer(const QVH_BannerAnswer& anAnswer) override;
	void ReceiveBanner(const QVH_Banner& aBanner) override;
	// QN_INetHandler
	bool ReceiveData(const void* aData, s32 aByteCount, s64 aTotalLength) override;
	void RequestFailed(s32 aCode) override;
	void RequestComplete() override;

private:
	TVNVORN_BannerManager();
	~TVNVORN_BannerManager() override;

	Entry* PrivFind(u64 aBannerId);
	void PrivRemove(size_t anIndex);
	void PrivRemoveDownload();
	void PrivMoveToEnd(size_t anIndex);
	void PrivDeliver(u64 aBannerId);
	void PrivWriteHistory();
	void PrivStartDownloads();
	void PrivCloseFile();

	std::vector<Entry> myEntries;
	std::vector<ListRequest> myListRequests;
	Slot myRotationSlot;
	Slot myKeyedSlot;
	std::string myFolder;
	u32 myRotationMs = DEFAULT_ROTATION_MS;
	// The banner id being downloaded (0: none) and its file.
	u64 myDownloadId = 0;
	FILE* myFile = nullptr;
	s64 myDownloadedBytes = 0;
	QVH_Tiger myHash;
	QN_NetRequester* myRequester = nullptr;
	u32 myLastWorkMs = 0;
	bool myWorkedFlag = false;
	u32 myHistoryCountdown = HISTORY_EVERY;
	// The index of the pending list request + 1 (0: none).
	size_t myPendingRequest = 0;
	// The messaging service this manager listens to.
	void* myRegisteredWith = nullptr;

	static TVNVORN_BannerManager* ourInstance;
	static std::string ourCacheFolder;
};
