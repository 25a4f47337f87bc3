/*
 * Runs two downloads in a row through one requester, with myState deciding what an incoming block
 * means. Start resets everything and asks for the link text; ReceiveData gathers that text in
 * memory, and RequestComplete then opens the file and asks for the picture, whose blocks
 * ReceiveData writes out. The second RequestComplete closes the file and only then fills
 * myPicturePath, so a path that isn't empty stands for a whole picture. PrivFail is both the way
 * out of any error and the reset before a new start.
 */
#include "TVNVORN_ButtonDownloader.h"

#include "Ice.h"
#include "PLCO_Directory.h"
#include "QC_Debug.h"
#include "QF_File.h"

#include <cstring>
#include <string>

TVNVORN_ButtonDownloader* TVNVORN_ButtonDownloader::ourInstance = nullptr;

namespace
{
	// aText with every "LANG_REPLACE" replaced by aLanguage, in one pass.
	void locReplaceLanguage(const char* aText, const char* aLanguage, QC_StaticString<256>& aOut)
	{
		const std::string key = "LANG_REPLACE";
		std::string text = aText ? aText : "";
		std::string result;
		for (size_t at = 0;;)
		{
			const size_t found = text.find(key, at);
			// With "a/LANG_REPLACE/b" and "en", the first round appends "a/" and "en", the second
			// appends "/b" and ends the loop, giving "a/en/b".
			result += text.substr(at, found == std::string::npos ? std::string::npos : found - at);
			if (found == std::string::npos)
				break;
			result += aLanguage ? aLanguage : "";
			// Continues behind the key in the source text, so a language text is never searched
			// itself.
			at = found + key.size();
		}
		aOut.Assign(result.c_str());
	}

	// A localised address narrowed to 8-bit text.
	std::string locNarrow(const char16_t* aText)
	{
		std::string text;
		// Only the low byte of each character is kept: 0x0141 becomes 0x41.
		for (const char16_t* at = aText; at && *at; ++at)
			text.push_back(char(*at & 0xFF));
		return text;
	}
} // namespace

TVNVORN_ButtonDownloader* TVNVORN_ButtonDownloader::GetInstance()
{
	if (!ourInstance)
		ourInstance = new TVNVORN_ButtonDownloader();
	return ourInstance;
}

void TVNVORN_ButtonDownloader::DestroyInstance()
{
	delete ourInstance;
	ourInstance = nullptr;
}

TVNVORN_ButtonDownloader::TVNVORN_ButtonDownloader() : myRequester(QN_NetRequester::Create()) {}

TVNVORN_ButtonDownloader::~TVNVORN_ButtonDownloader()
{
	if (myFile)
		std::fclose(myFile);
	// Withdrawn before the object goes, so that the requester holds no handler that has been
	// deleted.
	if (myRequester)
		QN_NetRequester::RemoveHandler(myRequester, this);
	QN_NetRequester::Destroy();
}

bool TVNVORN_ButtonDownloader::Start(const Ice* aTexts, const char* aLanguage)
{
	const std::string link = locNarrow(Ice::GetMemberValueLocString(aTexts, "myConnect.buttonURLURL", Ice::FAIL_LOG));
	const std::string picture =
		locNarrow(Ice::GetMemberValueLocString(aTexts, "myConnect.buttonImageURL", Ice::FAIL_LOG));
	return Start(link.c_str(), picture.c_str(), aLanguage, nullptr);
}

bool TVNVORN_ButtonDownloader::Start(
	const char* aLinkAddress, const char* aPictureAddress, const char* aLanguage, const char* aFolder)
{
	// A download still under way is dropped.
	if (myRequester)
		QN_NetRequester::RemoveHandler(myRequester, this);
	// Closes a file left open by the dropped download and empties the link text; it also sets
	// STATE_FINISHED, so the new state must be set after it.
	PrivFail();
	locReplaceLanguage(aLinkAddress, aLanguage, myLinkAddress);
	locReplaceLanguage(aPictureAddress, aLanguage, myPictureAddress);
	const char* folder = aFolder ? aFolder : PLCO_Directory::GetContentDownloadDirectory();
	myFolder.Assign(folder ? folder : "");
	myState = STATE_LINK_TEXT;
	// The link text comes first, so without its address the picture isn't fetched either, even
	// when its own address is given.
	if (myLinkAddress.IsEmpty())
	{
		// Nothing to fetch: finished without a picture.
		PrivFail();
		return myRequester != nullptr;
	}
	if (!QN_NetRequester::Get(myLinkAddress.GetText(), myRequester, this, 0))
	{
		PrivFail();
		return false;
	}
	return true;
}

bool TVNVORN_ButtonDownloader::GetPicturePath(QC_StaticString<256>& aPathOut) const
{
	aPathOut.Assign(myPicturePath.GetText());
	return !myPicturePath.IsEmpty();
}

bool TVNVORN_ButtonDownloader::ReceiveData(const void* aData, s32 aByteCount, s64)
{
	// A negative count would turn into a huge size_t in the copy or write below.
	if (aByteCount < 0)
		return false;
	if (myState == STATE_LINK_TEXT)
	{
		// One byte stays free for the closing zero: with 200 bytes held, 55 more fit (255), while
		// 56 more make 256 and fail.
		if (myLinkLength + u32(aByteCount) >= LINK_TEXT_CAPACITY)
		{
			PrivFail();
			return false;
		}
		std::memcpy(myLinkText + myLinkLength, aData, size_t(aByteCount));
		myLinkLength += u32(aByteCount);
		myLinkText[myLinkLength] = 0;
		return true;
	}
	if (myState == STATE_PICTURE)
	{
		if (!myFile || std::fwrite(aData, 1, size_t(aByteCount), myFile) != size_t(aByteCount))
		{
			PrivFail();
			return false;
		}
		return true;
	}
	return false;
}

void TVNVORN_ButtonDownloader::RequestFailed(s32)
{
	PrivFail();
}

void TVNVORN_ButtonDownloader::RequestComplete()
{
	if (myState == STATE_LINK_TEXT)
	{
		QC_StaticString<256> path;
		path.Format("%sbutton/button.tga", myFolder.GetText());
		// The tests run in order: the folder has to exist before fopen can create the file, and
		// "wb" empties a picture left from an earlier run.
		if (myFolder.IsEmpty() || !QF_File::CreatePath(path.GetText()) || !(myFile = std::fopen(path.GetText(), "wb")))
		{
			PrivFail();
			return;
		}
		myState = STATE_PICTURE;
		myFilePath.Assign(path.GetText());
		if (myPictureAddress.IsEmpty() || !QN_NetRequester::Get(myPictureAddress.GetText(), myRequester, this, 0))
			PrivFail();
	}
	else if (myState == STATE_PICTURE)
	{
		// fclose writes out what is still buffered and can fail, so its result decides whether the
		// picture counts as complete.
		const bool closed = myFile && std::fclose(myFile) == 0;
		myFile = nullptr;
		if (!closed)
		{
			PrivFail();
			return;
		}
		myState = STATE_FINISHED;
		myPicturePath.Assign(myFilePath.GetText());
	}
}

void TVNVORN_ButtonDownloader::PrivFail()
{
	if (myFile)
		std::fclose(myFile);
	myFile = nullptr;
	myPicturePath.Assign("");
	myLinkLength = 0;
	myLinkText[0] = 0;
	myState = STATE_FINISHED;
}
