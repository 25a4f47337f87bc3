// The launcher's downloads: while the dialog is open, the fetcher asks the
// Keelhost resolver whether the online service's web host resolves and
// downloads the news text and the logo picture through the shared HTTP
// requester, each as a launcher task that the dialog's 10 ms timer drives.
//
// The service's data file (TvnData.myVornholdInfo.myVornholdTextFile, node
// myVornholdText) gives the addresses: myConnect.buttonImageURL (the logo;
// every "LANG_REPLACE" becomes the language code), myConnect.newsDiaUrl (the
// news) and myConnect.webHost (the host name checked).
//
// Threads: the resolver reports on its own thread into a small record of
// its own (an atomic result and a count of its two holders, the fetcher and
// the resolver): the report touches no launcher field, and whichever holder
// lets go last frees the record. The dialog's tick reads the result, sets
// the host state and shows the news. Releasing the fetcher deletes its
// tasks at once, which takes their transfers out of the requester before
// the launcher gives its reference back.
#pragma once

#include "TVN_Launcher.h"

#include "QN_NetRequester.h"
#include "QKH_Resolver.h"

#include "QC_Types.h"
#include "QF_File.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TVN_LauncherTask
{
public:
	explicit TVN_LauncherTask(TVN_Launcher* aLauncher) : myLauncher(aLauncher) {}
	virtual ~TVN_LauncherTask() = default;
	// Runs the shared requester's update (every task does the same).
	virtual void Update();
	virtual bool IsDone() const { return myDoneFlag; }

protected:
	TVN_Launcher* myLauncher;
	bool myDoneFlag = false;
};

// The news text: UTF-16 from the server, shown in the news box once complete.
class TVN_DownloadNewsTask : public QN_INetHandler, public TVN_LauncherTask
{
public:
	// The news box's limit: a longer text stops its transfer, which then
	// fails (the box keeps what it shows).
	static constexpr size_t MAX_CHARACTERS = 32767;

	// Starts the request.
	TVN_DownloadNewsTask(TVN_Launcher* aLauncher, const char* anAddress);
	bool ReceiveData(const void* aData, s32 aByteCount, s64 aTotalLength) override;
	void RequestFailed(s32 aCode) override;
	void RequestComplete() override;

	const std::u16string& GetText() const { return myText; }

private:
	std::u16string myText;
	// The first byte of a character whose second byte is still to come.
	s32 myPendingByte = -1;
	// A NUL character ended the text: the rest is not read.
	bool myEndedFlag = false;
};

// The logo picture: written to "<content download folder>button/button.tga"
// and handed to the launcher once complete and not empty.
class TVN_DownloadLogoTask : public QN_INetHandler, public TVN_LauncherTask
{
public:
	// A larger download stops its transfer, which then fails.
	static constexpr s64 MAX_BYTES = s64(4) << 20;

	// Opens the file and starts the request.
	TVN_DownloadLogoTask(TVN_Launcher* aLauncher, const char* anAddress);
	bool ReceiveData(const void* aData, s32 aByteCount, s64 aTotalLength) override;
	void RequestFailed(s32 aCode) override;
	void RequestComplete() override;

	const std::string& GetFileName() const { return myFileName; }

private:
	std::string myFileName;
	QF_File myFile;
	s64 myByteCount = 0;
	bool myFileFlag = false;
};

class TVN_Launcher::VornholdFetcher
{
public:
	// Asks for the host name; tests answer it themselves (the resolver's
	// instance by default).
	using ResolveHook = std::function<void(const char* aHostName, QKH_Resolver::Callback* aCallback)>;
	static ResolveHook ourResolve;

	explicit VornholdFetcher(TVN_Launcher* aLauncher);
	// Deletes the tasks from the last to the first and lets go of the report.
	~VornholdFetcher();
	VornholdFetcher(const VornholdFetcher&) = delete;
	VornholdFetcher& operator=(const VornholdFetcher&) = delete;

	// The host-name check, then the logo and the news tasks.
	void Start();
	// The resolver's report as the dialog's thread sees it: HOST_UNKNOWN
	// until it came.
	TVN_Launcher::HostState GetReportedState() const;
	// The timer's pass over the tasks: updates each, deletes the done ones.
	// True when the list is empty afterwards.
	bool UpdateTasks();
	s32 GetTaskCount() const { return s32(myTasks.size()); }
	TVN_LauncherTask* GetTask(s32 anIndex) const { return myTasks[size_t(anIndex)].get(); }

private:
	class Report;

	TVN_Launcher* myLauncher;
	std::vector<std::unique_ptr<TVN_LauncherTask>> myTasks;
	Report* myReport = nullptr;
};
