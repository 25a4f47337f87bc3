/*
 * Keeps a list of banners and brings each picture into the cache folder, one download at a time.
 * The service's messages fill the list, and Update, throttled to one round per interval, sends
 * list requests, starts downloads and writes the history. A screen's request fills a slot and
 * tells the service; the slot is confirmed by the answer, and PrivDeliver hands over the path once
 * the file's digest matches the id. Removal reorders myEntries and insertion may move it, so
 * pointers and indexes into it do not outlast either.
 */
#include "TVNVORN_BannerManager.h"

#include "QC_Debug.h"
#include "QF_File.h"
#include "QVH_Banner.h"
#include "QVH_BannerAnswer.h"
#include "QVH_BannerList.h"
#include "QVH_Clock.h"
#include "QVH_CryptoHash.h"
#include "QVH_Messaging.h"
#include "TVNVORN_IBannerListener.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

TVNVORN_BannerManager* TVNVORN_BannerManager::ourInstance = nullptr;
std::string TVNVORN_BannerManager::ourCacheFolder;

namespace
{
	// The fixed part of a record: 8 + 4 + 4 + 1 + 1 bytes, with the name length as the last one.
	constexpr size_t HISTORY_HEADER = 18;

	// Starts at the highest byte, so the bytes 01 02 followed by six zeros give 513 on any
	// machine.
	u64 locReadU64(const u8* aBytes)
	{
		u64 value = 0;
		for (int at = 7; at >= 0; --at)
			value = value << 8 | aBytes[at];
		return value;
	}
	u32 locReadU32(const u8* aBytes)
	{
		return u32(aBytes[0]) | u32(aBytes[1]) << 8 | u32(aBytes[2]) << 16 | u32(aBytes[3]) << 24;
	}
	// Appends the lowest aBytes bytes of the value, low byte first, the order that locReadU64 and
	// locReadU32 expect.
	void locPut(std::vector<u8>& aOut, u64 aValue, int aBytes)
	{
		for (int at = 0; at < aBytes; ++at)
			aOut.push_back(u8(aValue >> (8 * at)));
	}

	bool locExists(const std::string& aPath)
	{
		struct stat status;
		return stat(aPath.c_str(), &status) == 0;
	}

	std::string locDefaultFolder()
	{
		const char* cache = std::getenv("XDG_CACHE_HOME");
		std::string base;
		// A relative XDG_CACHE_HOME is ignored. Without HOME as well the result is empty, which
		// means there is no cache folder and Update fails.
		if (cache && cache[0] == '/')
			base = cache;
		else if (const char* home = std::getenv("HOME"))
			base = std::string(home) + "/.cache";
		else
			return std::string();
		return base + "/Torvane/banners";
	}

	bool locMakeFolder(const std::string& aFolder)
	{
		return !aFolder.empty() && (QF_File::IsFolder(aFolder.c_str()) || QF_File::CreatePath((aFolder + "/").c_str()));
	}
} // namespace

TVNVORN_BannerManager* TVNVORN_BannerManager::Create()
{
	if (!ourInstance)
		ourInstance = new TVNVORN_BannerManager();
	return ourInstance;
}

void TVNVORN_BannerManager::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

void TVNVORN_BannerManager::SetCacheFolder(const char* aFolder)
{
	ourCacheFolder = aFolder ? aFolder : "";
}

std::string TVNVORN_BannerManager::FileNameOf(u64 aBannerId)
{
	char name[NAME_LENGTH];
	// Sixteen digits, the extension and the closing zero take 21 of the 32 bytes. The id 0x1A
	// gives "000000000000001A.dds".
	std::snprintf(name, sizeof(name), "%.16llX.dds", static_cast<unsigned long long>(aBannerId));
	return name;
}

// Entries read here have no address and are not marked as cached; PrivStartDownloads checks their
// files later. Null bytes give an empty list.
std::vector<TVNVORN_BannerManager::Entry> TVNVORN_BannerManager::ReadHistory(const u8* aBytes, size_t aLength)
{
	std::vector<Entry> entries;
	size_t at = 0;
	// A written record takes 18 + 32 = 50 bytes. Of 120 bytes two records are read; the third has
	// its header at 100 to 118, but its name would end at 150, so reading stops and the first two
	// are kept.
	while (aBytes && at + HISTORY_HEADER <= aLength && entries.size() < MAX_ENTRIES)
	{
		const u8* record = aBytes + at;
		const u32 nameLength = record[17];
		// A name longer than the writer's buffer is not a record it wrote.
		if (nameLength > NAME_LENGTH || at + HISTORY_HEADER + nameLength > aLength)
			break;
		Entry entry;
		entry.myBannerId = locReadU64(record);
		entry.myShownCount = locReadU32(record + 8);
		entry.myKey = locReadU32(record + 12);
		entry.myKind = record[16];
		at += HISTORY_HEADER + nameLength;
		bool knownFlag = false;
		for (Entry& known : entries)
			if (known.myBannerId == entry.myBannerId)
			{
				// A repeated id keeps the key and kind of its first record and the larger of the
				// two counts, so ids stay unique in the list.
				known.myShownCount = std::max(known.myShownCount, entry.myShownCount);
				knownFlag = true;
			}
		if (!knownFlag)
			entries.push_back(entry);
	}
	return entries;
}

bool TVNVORN_BannerManager::DigestIdOfFile(const std::string& aPath, u64& anIdOut)
{
	FILE* file = std::fopen(aPath.c_str(), "rb");
	if (!file)
		return false;
	QVH_Tiger tiger;
	u8 buffer[65536];
	s64 total = 0;
	size_t count = 0;
	// Hashes in blocks and gives up once the total passes the limit, so a huge file is never read
	// whole. On failure anIdOut is left untouched.
	while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0 && total <= MAX_PICTURE_BYTES)
	{
		tiger.Update(buffer, u32(count));
		total += s64(count);
	}
	std::fclose(file);
	if (total > MAX_PICTURE_BYTES)
		return false;
	const QVH_CryptoHash digest = tiger.Final();
	// Word 0 is the low half: the words 1 and 2 give 0x0000000200000001. RequestComplete builds
	// its id the same way, and the two must agree.
	anIdOut = u64(digest.GetWord(0)) | u64(digest.GetWord(1)) << 32;
	return true;
}

TVNVORN_BannerManager::TVNVORN_BannerManager()
	: myFolder(ourCacheFolder.empty() ? locDefaultFolder() : ourCacheFolder)
	, myRequester(QN_NetRequester::Create())
{
	(void)locMakeFolder(myFolder);
	FILE* file = myFolder.empty() ? nullptr : std::fopen((myFolder + "/history.dat").c_str(), "rb");
	if (!file)
		return;
	std::vector<u8> bytes;
	u8 buffer[4096];
	size_t count = 0;
	// The size is checked before each block is added, so with a limit of 256 * 50 = 12800 bytes up
	// to 16384 may be kept. ReadHistory limits the entries itself.
	while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0 && bytes.size() < MAX_ENTRIES * (HISTORY_HEADER + NAME_LENGTH))
		bytes.insert(bytes.end(), buffer, buffer + count);
	std::fclose(file);
	myEntries = ReadHistory(bytes.data(), bytes.size());
}

TVNVORN_BannerManager::~TVNVORN_BannerManager()
{
	// Detached first, so that no HTTP callback reaches an object being destroyed. The file is
	// closed next and the partial picture deleted.
	QN_NetRequester::RemoveHandler(myRequester, this);
	PrivCloseFile();
	if (Entry* downloading = myDownloadId ? PrivFind(myDownloadId) : nullptr)
		(void)QF_File::Delete(PathOf(*downloading).c_str());
	// myRegisteredWith is only compared, never followed, so a service that has since been replaced
	// is not touched through it.
	if (QVH_Messaging* messaging = QVH_Messaging::GetInstance(); messaging && messaging == myRegisteredWith)
		messaging->RemoveBannerMessagingListener(this);
	QN_NetRequester::Destroy();
}

std::string TVNVORN_BannerManager::PathOf(const Entry& anEntry) const
{
	// The longest folder accepted has 240 characters. Callers must treat the empty result as
	// having no file.
	if (myFolder.empty() || myFolder.size() + 20 >= 261)
		return std::string();
	return myFolder + "/" + FileNameOf(anEntry.myBannerId);
}

TVNVORN_BannerManager::Entry* TVNVORN_BannerManager::PrivFind(u64 aBannerId)
{
	for (Entry& entry : myEntries)
		if (entry.myBannerId == aBannerId)
			return &entry;
	return nullptr;
}

// Takes constant time but changes the order. The index then names another entry or the end, so a
// loop that goes on must look at the same index again.
void TVNVORN_BannerManager::PrivRemove(size_t anIndex)
{
	// The last entry takes its place.
	myEntries[anIndex] = myEntries.back();
	myEntries.pop_back();
}

// Keeps the order of the others, which makes the banners take turns: after A is picked, A B C
// becomes B C A and the next search from the front finds B.
void TVNVORN_BannerManager::PrivMoveToEnd(size_t anIndex)
{
	const Entry entry = myEntries[anIndex];
	myEntries.erase(myEntries.begin() + std::ptrdiff_t(anIndex));
	myEntries.push_back(entry);
}

void TVNVORN_BannerManager::PrivCloseFile()
{
	if (myFile)
		std::fclose(myFile);
	myFile = nullptr;
}

// Drops the entry and the download mark only. Closing and deleting the file is up to the caller,
// who must do it first because the path comes from the entry.
void TVNVORN_BannerManager::PrivRemoveDownload()
{
	for (size_t index = 0; index < myEntries.size(); ++index)
		if (myEntries[index].myBannerId == myDownloadId)
		{
			PrivRemove(index);
			break;
		}
	myDownloadId = 0;
}

// Called every frame, but beyond the messaging check it works once per interval. A throttled call
// returns true without looking at the folder.
bool TVNVORN_BannerManager::Update()
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging)
	{
		QC_LOG("Lost messaging.");
		return false;
	}
	if (myRegisteredWith != messaging)
	{
		messaging->AddBannerMessagingListener(this);
		myRegisteredWith = messaging;
	}
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	// The unsigned difference stays right when the millisecond clock wraps. The flag lets the
	// first call work at once, whatever the clock shows.
	if (myWorkedFlag && now - myLastWorkMs < WORK_INTERVAL_MS)
		return true;
	myWorkedFlag = true;
	myLastWorkMs = now;
	if (!locMakeFolder(myFolder))
	{
		QC_LOG("Could not create banner directory");
		return false;
	}
	// One list request is out at a time; the next waits until ReceiveBannerList clears the mark.
	if (myPendingRequest == 0)
		for (size_t index = 0; index < myListRequests.size(); ++index)
			if (!myListRequests[index].myAnsweredFlag)
			{
				myPendingRequest = index + 1;
				messaging->RequestBannerList(myListRequests[index].myKey);
				break;
			}
	if (myDownloadId == 0)
		PrivStartDownloads();
	// The old value is tested, so from 10 the write comes in the eleventh round, then every eleven
	// rounds: at least 55 seconds apart with 5-second rounds.
	if (myHistoryCountdown-- == 0)
	{
		myHistoryCountdown = HISTORY_EVERY;
		PrivWriteHistory();
	}
	return true;
}

// Walks the list until one download has started. Entries with a proven file are marked on the way,
// and those that cannot be fetched are removed.
void TVNVORN_BannerManager::PrivStartDownloads()
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	size_t index = 0;
	while (index < myEntries.size())
	{
		Entry& entry = myEntries[index];
		if (entry.myCachedFlag)
		{
			++index;
			continue;
		}
		const std::string path = PathOf(entry);
		if (path.empty())
		{
			// The index stays, because the last entry has moved into this place.
			PrivRemove(index);
			continue;
		}
		u64 id = 0;
		// A picture left from an earlier run is used again only if its digest matches; otherwise
		// the file is deleted and fetched anew.
		if (locExists(path) && DigestIdOfFile(path, id) && id == entry.myBannerId)
		{
			entry.myCachedFlag = true;
			++index;
			continue;
		}
		(void)QF_File::Delete(path.c_str());
		if (entry.myAddress.IsEmpty())
		{
			// Known only from the history: the service names it anew.
			if (messaging)
				messaging->RequestBanner(entry.myBannerId);
			PrivRemove(index);
			continue;
		}
		// The id, byte count and hash must be ready before the request, since the callbacks work
		// on them.
		myDownloadId = entry.myBannerId;
		myDownloadedBytes = 0;
		myHash.Init();
		if (!QN_NetRequester::Get(entry.myAddress.GetText(), myRequester, this, 0))
			PrivRemoveDownload();
		return;
	}
}

// Replaces the whole file; an empty list leaves an empty one. Addresses and cached flags are not
// stored, so both are found anew after a restart.
void TVNVORN_BannerManager::PrivWriteHistory()
{
	std::vector<u8> bytes;
	for (const Entry& entry : myEntries)
	{
		locPut(bytes, entry.myBannerId, 8);
		locPut(bytes, entry.myShownCount, 4);
		locPut(bytes, entry.myKey, 4);
		bytes.push_back(entry.myKind);
		bytes.push_back(u8(NAME_LENGTH));
		char name[NAME_LENGTH] = {};
		const std::string text = FileNameOf(entry.myBannerId);
		std::memcpy(name, text.c_str(), std::min<size_t>(text.size(), NAME_LENGTH - 1));
		bytes.insert(bytes.end(), name, name + NAME_LENGTH);
	}
	const std::string path = myFolder + "/history.dat";
	QF_File file(path.c_str(), QF_File::MODE_WRITE | QF_File::MODE_REPLACE);
	if (!file.IsOpen() || (!bytes.empty() && !file.Write(bytes.data(), u32(bytes.size()))) || !file.Close())
		QC_LOG("Could not write the banner history %s", path.c_str());
}

// Takes the next piece of the picture. The file is opened at the first piece, and false is
// returned when there is no download, the folder is missing, the write fails or the size limit
// would be passed.
bool TVNVORN_BannerManager::ReceiveData(const void* aData, s32 aByteCount, s64)
{
	Entry* entry = myDownloadId ? PrivFind(myDownloadId) : nullptr;
	if (!entry || aByteCount < 0 || !locMakeFolder(myFolder))
		return false;
	if (myDownloadedBytes + aByteCount > MAX_PICTURE_BYTES)
	{
		QC_LOG("The banner %s is larger than %lld bytes", entry->myAddress.GetText(), static_cast<long long>(MAX_PICTURE_BYTES));
		return false;
	}
	if (!myFile)
	{
		const std::string path = PathOf(*entry);
		myFile = path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
		if (!myFile)
			return false;
	}
	if (aByteCount > 0 && std::fwrite(aData, 1, size_t(aByteCount), myFile) != size_t(aByteCount))
		return false;
	// Hashed only after a full write, so the digest covers the bytes handed to the file.
	myHash.Update(aData, u32(aByteCount));
	myDownloadedBytes += aByteCount;
	return true;
}

void TVNVORN_BannerManager::RequestFailed(s32)
{
	QC_LOG("HTTP Request failed for banner download");
	// The file is closed before it is deleted, and myDownloadId must stay set until
	// PrivRemoveDownload has used it to find the entry.
	PrivCloseFile();
	if (Entry* entry = myDownloadId ? PrivFind(myDownloadId) : nullptr)
		(void)QF_File::Delete(PathOf(*entry).c_str());
	PrivRemoveDownload();
}

void TVNVORN_BannerManager::RequestComplete()
{
	PrivCloseFile();
	Entry* entry = myDownloadId ? PrivFind(myDownloadId) : nullptr;
	const u64 id = myDownloadId;
	myDownloadId = 0;
	if (!entry)
		return;
	const QVH_CryptoHash digest = myHash.Final();
	const u64 proven = u64(digest.GetWord(0)) | u64(digest.GetWord(1)) << 32;
	if (proven != id)
	{
		QC_LOG("The banner %s is not the picture it was named for", entry->myAddress.GetText());
		(void)QF_File::Delete(PathOf(*entry).c_str());
		// Set again for a moment, because PrivRemoveDownload finds the entry by it.
		myDownloadId = id;
		PrivRemoveDownload();
		return;
	}
	entry->myCachedFlag = true;
	PrivDeliver(id);
}

void TVNVORN_BannerManager::ReceiveBannerList(const QVH_BannerList& aList)
{
	for (s32 index = 0; index < aList.myItems.Count(); ++index)
	{
		const QVH_BannerList::Item& item = aList.myItems[index];
		if (Entry* known = PrivFind(item.myBannerId))
		{
			// A known banner only gets its address refreshed; its count, key and kind stay. This
			// also gives an address to entries read from the history.
			known->myAddress.Assign(item.myAddress.GetText());
			continue;
		}
		if (item.myBannerId == 0 || myEntries.size() >= MAX_ENTRIES)
			continue;
		Entry entry;
		entry.myAddress.Assign(item.myAddress.GetText());
		entry.myBannerId = item.myBannerId;
		entry.myKind = item.myKind;
		entry.myKey = aList.myKey;
		myEntries.push_back(entry);
	}
	if (myPendingRequest != 0)
	{
		myListRequests[myPendingRequest - 1].myAnsweredFlag = true;
		myPendingRequest = 0;
	}
	for (ListRequest& request : myListRequests)
		if (request.myKey == aList.myKey && request.myListener)
		{
			TVNVORN_IBannerListener* listener = request.myListener;
			// Cleared first, so a later list for this key does not ask again. RequestBanner finds
			// this request still listed and so does not append to the vector being walked.
			request.myListener = nullptr;
			RequestBanner(listener, aList.myKey);
			break;
		}
}

void TVNVORN_BannerManager::ReceiveBanner(const QVH_Banner& aBanner)
{
	if (aBanner.myBannerId == 0)
		return;
	if (Entry* known = PrivFind(aBanner.myBannerId))
	{
		known->myAddress.Assign(aBanner.myAddress.GetText());
		return;
	}
	if (myEntries.size() >= MAX_ENTRIES)
		return;
	Entry entry;
	entry.myAddress.Assign(aBanner.myAddress.GetText());
	entry.myBannerId = aBanner.myBannerId;
	entry.myKey = aBanner.myKey;
	entry.myKind = aBanner.myKind;
	myEntries.push_back(entry);
}

void TVNVORN_BannerManager::ReceiveBannerAnswer(const QVH_BannerAnswer& anAnswer)
{
	if (anAnswer.myFlags & QVH_BannerAnswer::INTERVAL_MASK)
		myRotationMs = u32(anAnswer.myFlags & QVH_BannerAnswer::INTERVAL_MASK) * 60000u;
	if (anAnswer.myFlags & QVH_BannerAnswer::MAY_SHOW)
	{
		for (Slot* slot : {&myRotationSlot, &myKeyedSlot})
			if (slot->myBannerId == anAnswer.myBannerId)
				slot->myConfirmedFlag = true;
		// If the picture is not there yet, PrivDeliver leaves the slot confirmed and
		// RequestComplete delivers it later.
		if (PrivFind(anAnswer.myBannerId))
			PrivDeliver(anAnswer.myBannerId);
		return;
	}
	u8 kind = KIND_BLANK;
	u32 key = 0;
	bool knownFlag = false;
	for (size_t index = 0; index < myEntries.size(); ++index)
		if (myEntries[index].myBannerId == anAnswer.myBannerId)
		{
			kind = myEntries[index].myKind;
			key = myEntries[index].myKey;
			knownFlag = true;
			for (Slot* slot : {&myRotationSlot, &myKeyedSlot})
				if (slot->myBannerId == anAnswer.myBannerId)
				{
					// The waiting slot moves on to the replacement, already confirmed, so the
					// service is not asked a second time.
					slot->myBannerId = anAnswer.myReplacementId;
					slot->myConfirmedFlag = true;
				}
			if (myDownloadId == anAnswer.myBannerId)
			{
				// A refused banner may still be downloading. Its callbacks and file must go before
				// PrivRemove, because the path is built from the entry.
				QN_NetRequester::RemoveHandler(myRequester, this);
				PrivCloseFile();
				(void)QF_File::Delete(PathOf(myEntries[index]).c_str());
				myDownloadId = 0;
			}
			PrivRemove(index);
			break;
		}
	if (!knownFlag)
		return;
	if (PrivFind(anAnswer.myReplacementId))
		PrivDeliver(anAnswer.myReplacementId);
	else if (anAnswer.myReplacementId != 0 && key != 0 && myEntries.size() < MAX_ENTRIES)
	{
		// The replacement takes over the kind and key of the refused entry and is downloaded in a
		// later round.
		Entry entry;
		entry.myAddress.Assign(anAnswer.myAddress.GetText());
		entry.myBannerId = anAnswer.myReplacementId;
		entry.myKind = kind;
		entry.myKey = key;
		myEntries.push_back(entry);
	}
}

// Chooses the key of the most shown entry, then the first rotation banner of that key. Without one
// nothing is sent and the listener hears nothing.
void TVNVORN_BannerManager::PickBanner(TVNVORN_IBannerListener* aListener)
{
	if (myEntries.empty())
		return;
	size_t most = 0;
	for (size_t index = 1; index < myEntries.size(); ++index)
		if (myEntries[index].myShownCount >= myEntries[most].myShownCount)
			most = index;
	const u32 key = myEntries[most].myKey;
	for (size_t index = 0; index < myEntries.size(); ++index)
		if (myEntries[index].myKey == key && myEntries[index].myKind == KIND_ROTATION)
		{
			const u64 id = myEntries[index].myBannerId;
			PrivMoveToEnd(index);
			if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
				messaging->NotifyBannerShown(id, KIND_ROTATION);
			// Unconfirmed until the service answers; a new pick replaces a slot still waiting.
			myRotationSlot = Slot{aListener, id, false};
			return;
		}
}

// Offers a banner already known for the key and, the first time a key is asked for, also queues a
// list request. When that list arrives, this method runs again for the listener.
void TVNVORN_BannerManager::RequestBanner(TVNVORN_IBannerListener* aListener, u32 aKey)
{
	for (size_t index = 0; index < myEntries.size(); ++index)
		if (myEntries[index].myKey == aKey && myEntries[index].myKind == KIND_KEYED)
		{
			const u64 id = myEntries[index].myBannerId;
			PrivMoveToEnd(index);
			if (id != 0)
			{
				if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
					messaging->NotifyBannerShown(id, KIND_KEYED);
				myKeyedSlot = Slot{aListener, id, false};
			}
			break;
		}
	for (const ListRequest& request : myListRequests)
		if (request.myKey == aKey)
			return;
	myListRequests.push_back(ListRequest{aKey, false, aListener});
}

// Listeners are held as plain pointers, so each must call this before it is destroyed. Its list
// requests stay queued, only without anyone to tell.
void TVNVORN_BannerManager::ForgetListener(TVNVORN_IBannerListener* aListener)
{
	for (Slot* slot : {&myRotationSlot, &myKeyedSlot})
		if (slot->myListener == aListener)
			*slot = Slot();
	for (ListRequest& request : myListRequests)
		if (request.myListener == aListener)
			request.myListener = nullptr;
}

void TVNVORN_BannerManager::PrivDeliver(u64 aBannerId)
{
	for (Slot* slot : {&myRotationSlot, &myKeyedSlot})
	{
		// Looked up again for each slot, because the listener called in the previous pass may have
		// changed the list.
		Entry* entry = PrivFind(aBannerId);
		if (!entry || !slot->myListener || !slot->myConfirmedFlag || slot->myBannerId != aBannerId)
			continue;
		const std::string path = PathOf(*entry);
		u64 id = 0;
		// The file is proven again at each delivery. On a mismatch the slot is kept, so the new
		// download can still serve it.
		if (path.empty() || !DigestIdOfFile(path, id) || id != aBannerId)
		{
			// Downloaded again.
			entry->myCachedFlag = false;
			continue;
		}
		// Only keyed banners are counted, and these counts steer the key that PickBanner chooses.
		if (slot == &myKeyedSlot)
			++entry->myShownCount;
		TVNVORN_IBannerListener* listener = slot->myListener;
		*slot = Slot();
		// The slot is already empty, so the listener may ask for another banner from inside this
		// call. The path is valid only until the call returns.
		listener->BannerReady(path.c_str());
	}
}
