/*
 * Turns a banner address into a local file and reports the result through one callback. Start
 * either finds a recent file and reports it at once, or opens myFile and hands this object to the
 * requester, which then drives ReceiveData, RequestComplete or RequestFailed. Failures after the
 * name is built go through PrivFail, so the handler, the partial file and the flag are reset
 * together.
 */
#include "QVH_ServerBannerDownloader.h"

#include "QC_Debug.h"
#include "QC_ImageFactory.h"
#include "QC_Md5.h"
#include "QF_File.h"
#include "QVH_Clock.h"

#include <cctype>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

QVH_ServerBannerDownloader* QVH_ServerBannerDownloader::ourInstance = nullptr;

QVH_ServerBannerDownloader* QVH_ServerBannerDownloader::GetInstance()
{
	if (!ourInstance)
		ourInstance = new (std::nothrow) QVH_ServerBannerDownloader;
	return ourInstance;
}

void QVH_ServerBannerDownloader::DestroyInstance()
{
	QVH_ServerBannerDownloader* downloader = ourInstance;
	// Cleared before the delete, so GetInstance cannot return the object while it is being
	// destroyed.
	ourInstance = nullptr;
	delete downloader;
}

QVH_ServerBannerDownloader::QVH_ServerBannerDownloader()
	: myRequester(QN_NetRequester::Create())
{
}

QVH_ServerBannerDownloader::~QVH_ServerBannerDownloader()
{
	PrivCancel();
	myLocalFileName.clear();
	if (myRequester)
		QN_NetRequester::Destroy();
}

std::string QVH_ServerBannerDownloader::GetAddressExtension(const char* anAddress)
{
	if (!anAddress)
		return "";
	// In "maps/banner.png?v=2" end is 15 (the '?'), segment 5 and dot 11, so the extension has 15
	// - 11 - 1 = 3 characters, "png".
	size_t end = std::strcspn(anAddress, "?#");
	size_t segment = 0;
	for (size_t i = 0; i < end; ++i)
	{
		if (anAddress[i] == '/')
			segment = i + 1;
	}
	size_t dot = end;
	for (size_t i = segment; i < end; ++i)
	{
		if (anAddress[i] == '.')
			dot = i;
	}
	if (dot == end || end - dot - 1 == 0 || end - dot - 1 > MAX_EXTENSION_LENGTH)
		return "";
	for (size_t i = dot + 1; i < end; ++i)
	{
		if (!std::isalnum(static_cast<unsigned char>(anAddress[i])))
			return "";
	}
	return std::string(anAddress + dot + 1, end - dot - 1);
}

void QVH_ServerBannerDownloader::Forget(const Callback* aCallback)
{
	// A callback that a later Start has replaced must not silence its successor, hence the
	// comparison.
	if (myCallback == aCallback)
		myCallback = nullptr;
}

void QVH_ServerBannerDownloader::PrivCancel()
{
	if (myDownloadingFlag && myRequester)
		QN_NetRequester::RemoveHandler(myRequester, this);
	myFile.Discard();
	myDownloadingFlag = false;
}

void QVH_ServerBannerDownloader::PrivReport(u32 aStatus, const char* aFileName)
{
	if (myCallback)
		myCallback->ReceiveBanner(aStatus, aFileName);
}

void QVH_ServerBannerDownloader::PrivFail()
{
	// The requester is detached and the partial file discarded before the report. The unlink also
	// removes an outdated copy that the download was meant to replace.
	PrivCancel();
	(void)unlink(myLocalFileName.c_str());
	PrivReport(1, "");
}

void QVH_ServerBannerDownloader::Start(const char* anAddress, Callback* aCallback)
{
	PrivCancel();
	const std::string extension = GetAddressExtension(anAddress);
	if (extension.empty())
	{
		QC_LOG("Server banner %s has no picture extension: not downloaded", anAddress ? anAddress : "");
		return;
	}
	char digits[QC_MD5_TEXT_SIZE];
	QC_Md5(anAddress, std::strlen(anAddress), digits);
	// Each part cut so that the name stays within its length.
	myLocalFileName = myFolder.substr(0, NAME_LENGTH);
	myLocalFileName += std::string(digits).substr(0, NAME_LENGTH - myLocalFileName.size());
	myLocalFileName += ("." + extension).substr(0, NAME_LENGTH - myLocalFileName.size());
	myCallback = aCallback;
	struct stat info;
	// A regular file modified up to KEEP_SECONDS ago answers the call without the network, so the
	// callback can run before Start returns.
	if (stat(myLocalFileName.c_str(), &info) == 0 && S_ISREG(info.st_mode)
		&& s64(info.st_mtime) + KEEP_SECONDS >= QVH_Clock::Get().GetSeconds())
	{
		myDownloadingFlag = false;
		PrivReport(0, myLocalFileName.c_str());
		return;
	}
	if (!myFile.Open(myLocalFileName))
	{
		PrivFail();
		return;
	}
	// Set before Get, because PrivCancel detaches the handler only while this flag is set.
	myDownloadingFlag = true;
	if (!QN_NetRequester::Get(anAddress, myRequester, this, 0))
		PrivFail();
}

bool QVH_ServerBannerDownloader::ReceiveData(const void* aData, s32 aByteCount, s64 aTotalLength)
{
	return myFile.Append(aData, aByteCount, aTotalLength);
}

void QVH_ServerBannerDownloader::RequestFailed(s32 aCode)
{
	QC_LOG("Server banner download failed, error %d", aCode);
	PrivFail();
}

void QVH_ServerBannerDownloader::RequestComplete()
{
	// With no file open there is nothing to commit, so a completion that follows a cancel is
	// ignored.
	if (!myFile.IsOpen())
		return;
	// The picture is decoded by the loader of its extension before it counts.
	QC_ImageFactory* factory = QC_ImageFactory::GetInstance();
	if (!myFile.CommitPicture(factory ? factory->FindLoader(myLocalFileName.c_str()) : nullptr))
	{
		PrivFail();
		return;
	}
	myDownloadingFlag = false;
	PrivReport(0, myLocalFileName.c_str());
}
