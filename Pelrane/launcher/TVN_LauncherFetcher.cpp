/*
 * Finds out whether the web host resolves and downloads the logo and the news while the dialog is
 * open. Start reads the addresses from the text file named in the directory, hands the host name
 * to the resolver and creates one task per download, whose constructor sends the request. The
 * downloads advance through UpdateTasks, which updates each task and drops the finished ones.
 * Tasks pass their results straight to the launcher, while the resolver's answer waits in a shared
 * record until GetReportedState reads it.
 */
#include "TVN_LauncherFetcher.h"

#include "PLCO_Directory.h"

#include "Ice.h"

#include "QC_Debug.h"

#include <cstring>

// The resolver's report, shared by the fetcher and the resolver: the last
// of the two to let go frees it.
class TVN_Launcher::VornholdFetcher::Report : public QKH_Resolver::Callback
{
public:
	void OnResolveComplete(const char*, const sockaddr_in*, u32 anAddressLength) override
	{
		// An address length of zero counts as not resolved. The release store pairs with the
		// acquire load in GetReportedState.
		myState.store(anAddressLength != 0 ? TVN_Launcher::HOST_RESOLVED : TVN_Launcher::HOST_UNRESOLVED,
			std::memory_order_release);
		// Must come last, since it may delete this record.
		LetGo();
	}
	void LetGo()
	{
		// fetch_sub answers the count before the subtraction, so 1 means that this was the last
		// holder.
		if (myHolders.fetch_sub(1, std::memory_order_acq_rel) == 1)
			delete this;
	}

	std::atomic<s32> myState{TVN_Launcher::HOST_UNKNOWN};
	// One hold for the fetcher and one for the resolver, counted before the resolver is started;
	// each gives up its own exactly once.
	std::atomic<s32> myHolders{2};
};

TVN_Launcher::VornholdFetcher::ResolveHook TVN_Launcher::VornholdFetcher::ourResolve;

namespace
{
	// Keeps the low byte of each character, which suits plain ASCII addresses; U+0141 would turn
	// into "A". Null gives an empty string.
	std::string locNarrow(const char16_t* aText)
	{
		std::string narrow;
		for (; aText && *aText; ++aText)
			narrow.push_back(char(u8(*aText)));
		return narrow;
	}

	void locReplaceAll(std::string& aText, const std::string& aFrom, const std::string& aTo)
	{
		// The search resumes behind the inserted text, so a replacement that contains aFrom cannot
		// loop for ever. aFrom must not be empty.
		for (size_t at = aText.find(aFrom); at != std::string::npos; at = aText.find(aFrom, at + aTo.size()))
			aText.replace(at, aFrom.size(), aTo);
	}
}

void TVN_LauncherTask::Update()
{
	// The requester is shared, so this call names no particular download.
	QN_NetRequester::Update(myLauncher->GetRequester());
}

TVN_DownloadNewsTask::TVN_DownloadNewsTask(TVN_Launcher* aLauncher, const char* anAddress)
	: TVN_LauncherTask(aLauncher), myText(u"\n")
{
	(void)QN_NetRequester::Get(anAddress, aLauncher->GetRequester(), this, 0);
}

bool TVN_DownloadNewsTask::ReceiveData(const void* aData, s32 aByteCount, s64)
{
	const u8* bytes = static_cast<const u8*>(aData);
	for (s32 i = 0; i < aByteCount && !myEndedFlag; ++i)
	{
		// A character split between two pieces keeps its first byte.
		if (myPendingByte < 0)
		{
			myPendingByte = bytes[i];
			continue;
		}
		// Characters arrive low byte first: 0x41 then 0x00 gives "A". A pending value of -1 means
		// that no first byte is waiting.
		const char16_t character = char16_t(u32(myPendingByte) | (u32(bytes[i]) << 8));
		myPendingByte = -1;
		// A zero character ends the news; bytes after it are ignored, also in later pieces.
		if (character == 0)
			myEndedFlag = true;
		else
			myText.push_back(character);
	}
	if (myText.size() <= MAX_CHARACTERS)
		return true;
	QC_ERROR("Launcher: the news from %s is longer than %u characters; it is not shown", GetUrl(),
		u32(MAX_CHARACTERS));
	return false;
}

void TVN_DownloadNewsTask::RequestFailed(s32)
{
	// SetNews is not called on this path, so the launcher keeps the news it had.
	myText.clear();
	myDoneFlag = true;
}

void TVN_DownloadNewsTask::RequestComplete()
{
	std::u16string text;
	// Enough for the worst case, in which every character is a line feed and doubles.
	text.reserve(myText.size() * 2);
	for (char16_t character : myText)
	{
		if (character == u'\n')
			text.push_back(u'\r');
		text.push_back(character);
	}
	myText = text;
	// Points at the task's own text, which goes away when UpdateTasks drops the task.
	myLauncher->SetNews(&myText);
	myDoneFlag = true;
}

TVN_DownloadLogoTask::TVN_DownloadLogoTask(TVN_Launcher* aLauncher, const char* anAddress)
	: TVN_LauncherTask(aLauncher)
{
	if (const char* folder = PLCO_Directory::GetContentDownloadDirectory())
	{
		// The folder is joined as it stands, so it has to end with a separator.
		myFileName = std::string(folder) + "button/button.tga";
		myFileFlag = QF_File::CreateFolderOf(myFileName.c_str())
			&& myFile.Open(myFileName.c_str(), QF_File::MODE_WRITE | QF_File::MODE_REPLACE);
		if (!myFileFlag)
			QC_ERROR("Launcher: cannot write the logo file %s", myFileName.c_str());
	}
	(void)QN_NetRequester::Get(anAddress, aLauncher->GetRequester(), this, 0);
}

bool TVN_DownloadLogoTask::ReceiveData(const void* aData, s32 aByteCount, s64)
{
	myByteCount += aByteCount;
	if (myByteCount > MAX_BYTES)
		QC_ERROR("Launcher: the logo from %s is larger than %lld bytes; it is not shown", GetUrl(),
			static_cast<long long>(MAX_BYTES));
	if (myByteCount > MAX_BYTES || !myFileFlag)
		return false;
	return myFile.Write(aData, u32(aByteCount));
}

void TVN_DownloadLogoTask::RequestFailed(s32)
{
	// The transfer failed: nothing of it is kept.
	myFile.Discard();
	myDoneFlag = true;
}

void TVN_DownloadLogoTask::RequestComplete()
{
	// The file is closed before the launcher is told its name, so that the whole picture is on
	// disk when it is read. An empty download or a failed close is not reported.
	const bool writtenFlag = myFileFlag && myFile.Close();
	if (writtenFlag && myByteCount > 0)
		myLauncher->OnLogoDownloaded(myFileName.c_str());
	myDoneFlag = true;
}

TVN_Launcher::VornholdFetcher::VornholdFetcher(TVN_Launcher* aLauncher) : myLauncher(aLauncher)
{
	myTasks.reserve(3);
}

TVN_Launcher::VornholdFetcher::~VornholdFetcher()
{
	while (!myTasks.empty())
		myTasks.pop_back();
	// Gives up only the fetcher's hold. A resolver still at work can report later without touching
	// the fetcher or launcher, and then frees the record.
	if (myReport)
		myReport->LetGo();
}

void TVN_Launcher::VornholdFetcher::Start()
{
	const Ice* directory = myLauncher->GetDirectory();
	// Owns the text tree only until Start returns, so the strings are copied out by locNarrow.
	IceOwner textFile(nullptr);
	if (const char* fileName = Ice::GetMemberValue(directory, "TvnData.myVornholdInfo.myVornholdTextFile", Ice::FAIL_LOG))
		textFile.Reset(Ice::Create(fileName));
	const Ice* text = Ice::GetMember(textFile, "myVornholdText", Ice::FAIL_LOG);

	const std::string host = locNarrow(Ice::GetMemberValueLocString(text, "myConnect.webHost", Ice::FAIL_LOG));
	myReport = new Report;
	if (ourResolve)
		ourResolve(host.c_str(), myReport);
	else
		QKH_Resolver::GetInstance().Resolve(host.c_str(), myReport);

	std::string logo = locNarrow(Ice::GetMemberValueLocString(text, "myConnect.buttonImageURL", Ice::FAIL_LOG));
	// Has to precede the task, whose constructor already sends the request.
	locReplaceAll(logo, "LANG_REPLACE", myLauncher->GetLanguageCode());
	myTasks.push_back(std::make_unique<TVN_DownloadLogoTask>(myLauncher, logo.c_str()));

	const std::string news = locNarrow(Ice::GetMemberValueLocString(text, "myConnect.newsDiaUrl", Ice::FAIL_LOG));
	myTasks.push_back(std::make_unique<TVN_DownloadNewsTask>(myLauncher, news.c_str()));
}

TVN_Launcher::HostState TVN_Launcher::VornholdFetcher::GetReportedState() const
{
	return myReport ? TVN_Launcher::HostState(myReport->myState.load(std::memory_order_acquire))
					: TVN_Launcher::HOST_UNKNOWN;
}

bool TVN_Launcher::VornholdFetcher::UpdateTasks()
{
	for (size_t i = 0; i < myTasks.size();)
	{
		myTasks[i]->Update();
		if (!myTasks[i]->IsDone())
		{
			++i;
			continue;
		}
		// The last task fills the gap and the index stays put, so it is updated in this same pass:
		// when the logo at 0 is done, the news moves from 1 to 0 and is next.
		myTasks[i] = std::move(myTasks.back());
		myTasks.pop_back();
	}
	return myTasks.empty();
}
