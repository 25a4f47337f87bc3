/*
 * Downloads a patch and hands it to the session to install, showing a sponsor's text and banner on
 * the way. Start stores two addresses and activates the GUI; from then on Update issues one
 * request per step and the requester's callbacks move myState on, from the patch list to the
 * sponsor text, the banner and the patch. Each request writes a ".tmp" file under "patches/" that
 * ReceiveData opens when the first bytes arrive. A failed sponsor file is skipped, but a failed
 * patch goes back to the list until the retries run out. The one button cancels during the
 * transfer and installs after it.
 */
#include "TVNVORN_ContentDownloadDialog.h"

#include "Ice.h"
#include "PLCO_Directory.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QF_File.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_ProgressBar.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QVH_Clock.h"
#include "QVH_CryptoHash.h"
#include "QVH_OnlineSettings.h"
#include "QVH_Tiger.h"
#include "TVNVORN_DownloadedText.h"
#include "TVNVORN_Template.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TVNVORN_ContentDownloadDialog* TVNVORN_ContentDownloadDialog::ourInstance = nullptr;
u32 TVNVORN_ContentDownloadDialog::ourLastProgressMs = 0;
// Bytes written since the last status line, not since the transfer began; PrivProgress divides
// them by the time since ourLastProgressMs, so both are reset together.
u32 TVNVORN_ContentDownloadDialog::ourBytesSinceProgress = 0;
f32 TVNVORN_ContentDownloadDialog::ourSmoothedSpeed = 0;
u32 TVNVORN_ContentDownloadDialog::ourSecondsLeft = 0;
// The button's caption as the GUI file gives it, kept because RequestComplete overwrites it with
// the install caption and Activate has to put it back.
std::u16string TVNVORN_ContentDownloadDialog::ourCancelCaption;

namespace
{
	// With ".tmp" added, a name of 200 characters still fits the 255 bytes common file systems
	// allow.
	constexpr u32 MAX_SAFE_NAME = 200;
	constexpr size_t WRITE_BUFFER = 1048576;
	constexpr u32 DIGEST_DIGITS = 48;

	// Succeeds for regular files only, so a directory of that name counts as absent; aSizeOut is
	// left alone on failure.
	bool locFileSize(const std::string& aPath, s64& aSizeOut)
	{
		struct stat status;
		if (aPath.empty() || stat(aPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
			return false;
		aSizeOut = s64(status.st_size);
		return true;
	}

	// Opens aPath for writing, owner read and write only; aResumeFlag keeps
	// what is there.
	FILE* locOpenPrivate(const std::string& aPath, bool aResumeFlag)
	{
		// O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
		// Truncation has to happen here, since fdopen with "wb" does not empty the file.
		const int descriptor = open(aPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (aResumeFlag ? 0 : O_TRUNC), 0600);
		if (descriptor < 0)
			return nullptr;
		// The mode given to open applies only to a file it creates, so a file left from before
		// gets its permissions set here.
		if (fchmod(descriptor, 0600) != 0)
		{
			close(descriptor);
			return nullptr;
		}
		FILE* file = fdopen(descriptor, aResumeFlag ? "rb+" : "wb");
		if (!file)
			close(descriptor);
		// The stream now owns the descriptor, and fclose closes both.
		return file;
	}

} // namespace

// Takes what follows the last slash and returns it only if it can serve as a plain file name, else
// an empty string. "a/b/p1.bin" gives "p1.bin"; "a/b/" has no name, and "p1.bin?x=1" is refused
// for its "?" and "=". Callers treat empty as no path at all.
std::string TVNVORN_SafeDownloadName(const char* anAddress)
{
	if (!anAddress)
		return std::string();
	const char* slash = std::strrchr(anAddress, '/');
	const std::string name = slash ? slash + 1 : anAddress;
	// Refusing a leading dot rules out "." and ".." as well as hidden files.
	if (name.empty() || name.size() > MAX_SAFE_NAME || name[0] == '.')
		return std::string();
	for (const char character : name)
		if (!std::isalnum(static_cast<unsigned char>(character)) && character != '.' && character != '_' && character != '-')
			return std::string();
	return name;
}

TVNVORN_ContentDownloadDialog::TVNVORN_ContentDownloadDialog(QG_Manager* aManager, const Ice* aTexts, PLVORN_Client* aSession)
	: QG_Handler(aManager, "VornholdPatchDownloadScreen_WIP")
	, myTexts(aTexts)
	, mySession(aSession)
	, myRequester(QN_NetRequester::Create())
{
	myStatusTemplate = PrivText("myPatchText.downloadStatus");
	ourInstance = this;
}

TVNVORN_ContentDownloadDialog::~TVNVORN_ContentDownloadDialog()
{
	// The dialog is taken off the requester before its file and members go, as the request holds a
	// pointer to it. Destroy pairs with the constructor's Create.
	QN_NetRequester::RemoveHandler(myRequester, this);
	PrivCloseFile();
	QN_NetRequester::Destroy();
	// A dialog made later has replaced the pointer and must stay registered.
	if (ourInstance == this)
		ourInstance = nullptr;
}

const char16_t* TVNVORN_ContentDownloadDialog::PrivText(const char* aKey) const
{
	const char16_t* text = Ice::GetMemberValueLocString(myTexts, aKey, Ice::FAIL_SILENT);
	return text ? text : u"";
}

// Returns the lines for this language and starting version that lead furthest ahead. For version
// 10, lines to 11, 13 and 13 give the two for 13: the first is dropped when a step of 3 beats 1.
// RequestComplete then picks one of the equals at random.
std::vector<TVNVORN_ContentDownloadDialog::Candidate> TVNVORN_ContentDownloadDialog::FindPatches(
	const std::string& aList, const char* aLanguage, u32 aVersion)
{
	std::vector<Candidate> candidates;
	u32 bestStep = 0;
	size_t at = 0;
	while (at <= aList.size())
	{
		size_t end = aList.find('\n', at);
		if (end == std::string::npos)
			end = aList.size();
		const std::string line = aList.substr(at, end - at);
		at = end + 1;
		// Besides comments this skips the empty piece that follows a final newline.
		if (line.empty() || line[0] == '#')
			continue;
		char language[16] = {};
		unsigned from = 0, to = 0;
		char address[257] = {};
		char digest[DIGEST_DIGITS + 2] = {};
		// The digest field reads up to 49 characters, one more than a valid one has, so an
		// overlong digest shows as length 49 and is rejected instead of being cut to a
		// valid-looking 48.
		const int fields = std::sscanf(line.c_str(), "%15s %u %u %256s %49s", language, &from, &to, address, digest);
		if (fields < 4 || std::strcmp(language, aLanguage ? aLanguage : "") != 0 || from != aVersion)
			continue;
		Candidate candidate;
		candidate.myAddress = address;
		// Blanks and controls at either end go.
		while (!candidate.myAddress.empty() && u8(candidate.myAddress.back()) <= 32)
			candidate.myAddress.pop_back();
		if (fields == 5 && std::strlen(digest) == DIGEST_DIGITS
			&& std::all_of(digest, digest + DIGEST_DIGITS, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
		{
			candidate.myDigest = digest;
			// Upper case matches the digits DigestOfFile writes.
			for (char& c : candidate.myDigest)
				c = char(std::toupper(static_cast<unsigned char>(c)));
		}
		const u32 step = u32(to) - u32(from);
		if (step > bestStep)
		{
			bestStep = step;
			candidates.clear();
		}
		if (step == bestStep)
			candidates.push_back(candidate);
	}
	return candidates;
}

// The parts are joined as they are, so aFolder must bring its own trailing slash; null means no
// subfolder. "patches/" with an address ending in "/p1.bin" gives "patches/p1.bin.tmp" below the
// download directory. Empty when the name is refused or there is no directory.
std::string TVNVORN_ContentDownloadDialog::GetContentDownloadTempPath(const char* anAddress, const char* aFolder)
{
	const std::string name = TVNVORN_SafeDownloadName(anAddress);
	const char* downloads = PLCO_Directory::GetContentDownloadDirectory();
	if (name.empty() || !downloads)
		return std::string();
	return std::string(downloads) + (aFolder ? aFolder : "") + name + ".tmp";
}

std::string TVNVORN_ContentDownloadDialog::GetContentDownloadMapPath(const char* anAddress)
{
	const std::string name = TVNVORN_SafeDownloadName(anAddress);
	const char* downloads = PLCO_Directory::GetContentDownloadDirectory();
	if (name.empty() || !downloads)
		return std::string();
	return std::string(downloads) + "maps/" + name;
}

// Reads the file in 64 KB pieces, so its size does not matter for memory. Returns an empty string
// when the file cannot be opened.
std::string TVNVORN_ContentDownloadDialog::DigestOfFile(const char* aPath)
{
	FILE* file = aPath ? std::fopen(aPath, "rb") : nullptr;
	if (!file)
		return std::string();
	QVH_Tiger tiger;
	std::vector<u8> buffer(65536);
	size_t count = 0;
	while ((count = std::fread(buffer.data(), 1, buffer.size(), file)) > 0)
		tiger.Update(buffer.data(), u32(count));
	std::fclose(file);
	const QVH_CryptoHash digest = tiger.Final();
	std::string hex;
	char pair[3];
	for (u32 word = 0; word < QVH_Tiger::DIGEST_SIZE / 4; ++word)
		for (u32 byte = 0; byte < 4; ++byte)
		{
			// Each word is written lowest byte first, whatever the machine's byte order:
			// 0x04030201 becomes "01020304".
			std::snprintf(pair, sizeof(pair), "%02X", unsigned(digest.GetWord(word) >> (8 * byte)) & 0xFF);
			hex += pair;
		}
	return hex;
}

// The addresses are stored before the GUI is activated because the first Update in STATE_START
// already requests myPatchList. Null counts as empty, and each address is cut to 255 bytes.
void TVNVORN_ContentDownloadDialog::Start(const char* aPatchList, const char* aSponsorText)
{
	myPatchList.assign(aPatchList ? aPatchList : "");
	mySponsorText.assign(aSponsorText ? aSponsorText : "");
	myPatchList.resize(std::min<size_t>(myPatchList.size(), 255));
	mySponsorText.resize(std::min<size_t>(mySponsorText.size(), 255));
	if (myManager)
		(void)myManager->ActivateGui(myGuiId, QG_Event::NoGuiId());
}

bool TVNVORN_ContentDownloadDialog::Activate()
{
	// Runs at each showing. The widgets are looked up again after a Deactivate, and a missing one
	// makes the activation fail; state, counters and retries start afresh either way.
	myFinishedFlag = false;
	if (!myInitialisedFlag)
	{
		if (!myGui)
			return false;
		myStatus = myGui->GetWidget<QG_TextLabel>("myStatusLabel", false);
		myButton = myGui->GetWidget<QG_Button>("myButton_CancelButton", false);
		myProgress = myGui->GetWidget<QG_ProgressBar>("myProgressBar", false);
		myBannerPlate = myGui->GetBaseWidget("myBannerPlate", false);
		mySponsorList = myGui->GetWidget<QG_TextList>("mySponsorTextList", false);
		if (!myStatus || !myButton || !myProgress || !myBannerPlate || !mySponsorList)
			return false;
		if (ourCancelCaption.empty() && myButton->GetText())
			ourCancelCaption = myButton->GetText();
		myInitialisedFlag = true;
		myStatus->SetText(PrivText("myPatchText.downloadStarting"));
	}
	myButton->SetText(ourCancelCaption.c_str());
	myExpected = myPosition = myReceived = 0;
	mySponsorList->Clear();
	myBannerPlate->ClearImage();
	myState = STATE_START;
	myRetryCount = 0;
	return true;
}

bool TVNVORN_ContentDownloadDialog::Deactivate()
{
	myInitialisedFlag = false;
	return true;
}

void TVNVORN_ContentDownloadDialog::PrivCloseFile()
{
	// The stream uses myWriteBuffer as its own buffer, and fclose still flushes from it, so the
	// buffer may be released only afterwards. Calling this with no open file is harmless.
	if (myFile)
		std::fclose(myFile);
	myFile = nullptr;
	myWriteBuffer.clear();
	myWriteBuffer.shrink_to_fit();
}

void TVNVORN_ContentDownloadDialog::PrivGet(const std::string& anAddress, s64 anOffset)
{
	myCurrentAddress = anAddress;
	// The transfer's file, also when it fails before its first byte.
	myTemporaryPath = GetContentDownloadTempPath(anAddress.c_str(), "patches/");
	// A refused request calls RequestFailed before this returns, and that function acts on
	// myState. Callers must therefore set the new state before calling, or they would overwrite
	// the one the failure chose.
	if (!QN_NetRequester::Get(anAddress.c_str(), myRequester, this, anOffset))
		RequestFailed(-1);
}

std::string TVNVORN_ContentDownloadDialog::PrivPatchPath() const
{
	const std::string temporary = GetContentDownloadTempPath(myChosen.myAddress.c_str(), "patches/");
	// Cuts the four characters of ".tmp", giving the name a finished patch is kept under.
	return temporary.empty() ? temporary : temporary.substr(0, temporary.size() - 4);
}

bool TVNVORN_ContentDownloadDialog::Update()
{
	// Nothing advances while the GUI is not active, the requester included.
	if (!myManager || !myManager->FindActiveGui(myGuiId))
		return true;
	(void)QN_NetRequester::Update(myRequester);
	switch (myState)
	{
	case STATE_START:
	{
		myExpected = myPosition = myReceived = 0;
		if (mySponsorList)
			mySponsorList->Clear();
		if (myBannerPlate)
			myBannerPlate->ClearImage();
		// The bar goes back to 0 only when 0 lies within its range.
		if (myProgress && myProgress->myMinValue <= 0 && myProgress->myMaxValue >= 0)
			myProgress->myValue = 0;
		myState = STATE_LIST_REQUESTED;
		// A list left from before is fetched whole again.
		(void)QF_File::Delete(GetContentDownloadTempPath(myPatchList.c_str(), "patches/").c_str());
		PrivGet(myPatchList, 0);
		break;
	}
	case STATE_PATCH_CHOSEN:
	{
		myState = STATE_TEXT_REQUESTED;
		PrivCloseFile();
		std::string address = mySponsorText;
		const char* language = mySession ? mySession->GetLanguageCode() : "";
		// Puts the language code in place of each "LANGCODE". The search goes on behind the
		// inserted text, so the loop ends even if the code itself held that word.
		for (size_t at = address.find("LANGCODE"); at != std::string::npos; at = address.find("LANGCODE", at))
		{
			address.replace(at, 8, language);
			at += std::strlen(language);
		}
		(void)QF_File::Delete(GetContentDownloadTempPath(address.c_str(), "patches/").c_str());
		PrivGet(address, 0);
		break;
	}
	case STATE_PICTURE:
	{
		myState = STATE_PICTURE_REQUESTED;
		PrivCloseFile();
		const size_t slash = myChosen.myAddress.rfind('/');
		// The banner is expected beside the chosen patch: "x/p/p1.bin" leads to "x/p/banner.dds".
		const std::string address = (slash == std::string::npos ? std::string() : myChosen.myAddress.substr(0, slash)) + "/banner.dds";
		(void)QF_File::Delete(GetContentDownloadTempPath(address.c_str(), "patches/").c_str());
		PrivGet(address, 0);
		break;
	}
	case STATE_PATCH:
	{
		myState = STATE_PATCH_RUNNING;
		const std::string patch = PrivPatchPath();
		s64 size = 0;
		// A patch already renamed to its final name was fully downloaded earlier, so it is
		// installed without a request.
		if (locFileSize(patch, size))
		{
			if (myStatus)
				myStatus->SetText(PrivText("myPatchText.downloadComplete"));
			PrivInstall(patch);
			break;
		}
		const std::string temporary = patch + ".tmp";
		// Resuming steps back RESUME_OVERLAP bytes from the end of the part and fetches those
		// again. A part no longer than the overlap starts from 0. ReceiveData derives the same
		// offset from the same file size, and the two must agree or the bytes land in the wrong
		// place.
		const s64 offset = locFileSize(temporary, size) && size > RESUME_OVERLAP ? size - RESUME_OVERLAP : 0;
		QC_LOG("Downloading patch from %s", myChosen.myAddress.c_str());
		PrivGet(myChosen.myAddress, offset);
		break;
	}
	default:
		break;
	}
	return true;
}

bool TVNVORN_ContentDownloadDialog::ReceiveData(const void* aData, s32 aByteCount, s64 aTotalLength)
{
	if (aByteCount < 0)
		return false;
	// The first data of a request opens its file and resets the counters; later calls just append.
	if (!myFile)
	{
		myTemporaryPath = GetContentDownloadTempPath(myCurrentAddress.c_str(), "patches/");
		QC_LOG("creating patch file %s", myTemporaryPath.c_str());
		if (myTemporaryPath.empty())
		{
			QC_LOG("Could not create patch file for writing. Error %u.", unsigned(EINVAL));
			return false;
		}
		s64 size = 0;
		(void)QF_File::CreateFolderOf(myTemporaryPath.c_str());
		// Only the patch resumes; the list and the sponsor's files were
		// deleted before their request.
		if (myState == STATE_PATCH_RUNNING && locFileSize(myTemporaryPath, size) && size > RESUME_OVERLAP)
		{
			QC_LOG("Resuming download");
			myFile = locOpenPrivate(myTemporaryPath, true);
			// myPosition counts from the start of the file, the resumed part included, while
			// myReceived counts this transfer alone.
			myPosition = size - RESUME_OVERLAP;
			if (myFile && fseeko(myFile, off_t(myPosition), SEEK_SET) != 0)
				PrivCloseFile();
		}
		else
		{
			QC_LOG("Creating downloadfile");
			myFile = locOpenPrivate(myTemporaryPath, false);
			myPosition = 0;
		}
		myExpected = aTotalLength;
		myReceived = 0;
		if (!myFile)
		{
			QC_LOG("Could not create patch file for writing. Error %u.", unsigned(errno));
			return false;
		}
		myWriteBuffer.assign(WRITE_BUFFER, 0);
		(void)std::setvbuf(myFile, myWriteBuffer.data(), _IOFBF, myWriteBuffer.size());
		myTransferStartMs = ourLastProgressMs = QVH_Clock::Get().GetMilliseconds();
		ourBytesSinceProgress = 0;
		// Adding the resumed offset to the transfer's length gives the whole file as the bar's
		// range, capped because the bar holds s32 values.
		const s64 range = myExpected + myPosition;
		if (range >= 1 && myProgress)
		{
			myProgress->myMinValue = 0;
			myProgress->myMaxValue = s32(std::min<s64>(range, 2147483647));
			myProgress->myValue = 0;
		}
	}
	if (aByteCount > 0 && std::fwrite(aData, 1, size_t(aByteCount), myFile) != size_t(aByteCount))
	{
		QC_LOG("Could not write patch part to disk. Disk full?");
		QN_NetRequester::RemoveHandler(myRequester, this);
		return true;
	}
	if (myState == STATE_PATCH_RUNNING)
		PrivProgress(aByteCount);
	return true;
}

// Moves the bar at each call but rewrites the status text only after more than STATUS_INTERVAL_MS.
// The unsigned subtraction stays right when the millisecond clock wraps.
void TVNVORN_ContentDownloadDialog::PrivProgress(s32 aByteCount)
{
	myPosition += aByteCount;
	myReceived += aByteCount;
	ourBytesSinceProgress += u32(aByteCount);
	if (myProgress && myPosition >= myProgress->myMinValue && myPosition <= myProgress->myMaxValue)
		myProgress->myValue = s32(myPosition);
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	if (now - ourLastProgressMs <= STATUS_INTERVAL_MS)
		return;
	std::u16string hours = u"?", minutes = u"?", seconds = u"?";
	const u32 wholeSeconds = (now - ourLastProgressMs) / 1000;
	const f32 current = wholeSeconds ? f32(ourBytesSinceProgress) / 1024.0f / f32(wholeSeconds) : 0.0f;
	// Averages the new speed with the old, so a jump shows gradually: from 0, two readings of 100
	// KB/s give 50 and then 75.
	ourSmoothedSpeed = (current + ourSmoothedSpeed) * 0.5f;
	const f32 elapsed = std::max(0.001f, f32(now - myTransferStartMs) * 0.001f);
	const f32 overall = f32(myReceived) / 1024.0f / elapsed;
	auto number = [](u32 aValue) {
		const std::string text = std::to_string(aValue);
		return std::u16string(text.begin(), text.end());
	};
	// Without a known length the time left stays at "?", and the division below is avoided.
	if (myExpected > 0)
	{
		const f32 done = f32(myReceived) / f32(myExpected);
		// Early on the average since the start counts most, near the end the recent speed. With
		// 3000 of 15000 KB done, an average of 100 and a recent 200 KB/s give 0.8 * 100 + 0.2 *
		// 200 = 120, so 100 seconds are left. If the last estimate was 140, 120 is shown, as 2
		// minutes and 0 seconds.
		const f32 speed = std::max(0.01f, (1 - done) * overall + done * ourSmoothedSpeed);
		const f32 left = std::max(0.0f, f32(myExpected - myReceived) / 1024.0f / speed);
		ourSecondsLeft = (ourSecondsLeft + u32(left)) / 2;
		hours = number(ourSecondsLeft / 3600);
		minutes = number(ourSecondsLeft % 3600 / 60);
		seconds = number(ourSecondsLeft % 60);
	}
	char speed[32];
	std::snprintf(speed, sizeof(speed), "%.1f", double((ourSmoothedSpeed + overall) * 0.5f));
	const std::u16string speedText(speed, speed + std::strlen(speed));
	if (myStatus)
		myStatus->SetText(TVNVORN_FillTemplate(myStatusTemplate.c_str(),
			{{u"__KBSEC__", speedText.c_str()}, {u"__HOUR__", hours.c_str()}, {u"__MIN__", minutes.c_str()},
				{u"__SEC__", seconds.c_str()}})
							  .c_str());
	ourLastProgressMs = now;
	ourBytesSinceProgress = 0;
}

void TVNVORN_ContentDownloadDialog::PrivShowSponsorText(const std::vector<u8>& aBytes)
{
	if (!mySponsorList || !myManager || !myManager->FindActiveGui(myGuiId))
		return;
	mySponsorList->Clear();
	(void)mySponsorList->AddItem(0xFFFFFFFF, 0, TVNVORN_DecodeDownloadedText(aBytes.data(), u32(aBytes.size())).c_str());
}

void TVNVORN_ContentDownloadDialog::RequestComplete()
{
	if (myFile)
		(void)std::fflush(myFile);
	// Closing comes first so that the buffered bytes are on disk before the cases below open or
	// rename the file.
	PrivCloseFile();
	switch (myState)
	{
	case STATE_LIST_REQUESTED:
	{
		FILE* file = std::fopen(myTemporaryPath.c_str(), "rb");
		std::string list;
		if (file)
		{
			char buffer[4096];
			size_t count = 0;
			// Stops taking in text once the list has reached 1 MB.
			while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0 && list.size() < (1u << 20))
				list.append(buffer, count);
			std::fclose(file);
		}
		(void)QF_File::Delete(myTemporaryPath.c_str());
		if (!file)
		{
			RequestFailed(-1);
			return;
		}
		const char* language = mySession ? mySession->GetLanguageCode() : "";
		const std::vector<Candidate> candidates = FindPatches(list, language, QVH_OnlineSettings::Get().myProtocolVersion);
		if (candidates.empty())
		{
			QC_LOG("Could not find suitable patch to download.");
			RequestFailed(-1);
			return;
		}
		// After a failed patch the list is fetched again, so a retry may draw another of the equal
		// candidates.
		myChosen = candidates[size_t(std::rand()) % candidates.size()];
		myState = STATE_PATCH_CHOSEN;
		break;
	}
	case STATE_TEXT_REQUESTED:
	{
		// Set before the file is opened, so a missing sponsor text still leads on to the banner
		// and the patch.
		myState = STATE_PICTURE;
		FILE* file = std::fopen(myTemporaryPath.c_str(), "rb");
		if (!file)
			break;
		std::vector<u8> bytes(SPONSOR_TEXT_CAPACITY);
		bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
		std::fclose(file);
		(void)QF_File::Delete(myTemporaryPath.c_str());
		PrivShowSponsorText(bytes);
		break;
	}
	case STATE_PICTURE_REQUESTED:
	{
		const std::string final = myTemporaryPath.size() > 4 ? myTemporaryPath.substr(0, myTemporaryPath.size() - 4) : "";
		(void)QF_File::Delete(final.c_str());
		if (!final.empty() && std::rename(myTemporaryPath.c_str(), final.c_str()) == 0 && myBannerPlate)
		{
			if (QC_Image* picture = QC_ImageFactory::LoadImage(final.c_str(), -1, -1, -1))
			{
				picture->SwapRedBlue();
				(void)myBannerPlate->SetImageFromMemory("QVH_SPONSORBANNER", picture);
				// The loaded picture belongs to this function and is freed here, after the plate
				// has been given it.
				delete picture;
			}
		}
		myState = STATE_PATCH;
		break;
	}
	case STATE_PATCH_RUNNING:
		if (myStatus)
			myStatus->SetText(PrivText("myPatchText.downloadComplete"));
		if (myButton)
			myButton->SetText(PrivText("myQuestionDialog.buttonInstall"));
		// The patch keeps its ".tmp" name and the state stays as it is, so Update does nothing
		// more; the rename and the installation wait for the button.
		myFinishedFlag = true;
		break;
	default:
		break;
	}
}

void TVNVORN_ContentDownloadDialog::RequestFailed(s32)
{
	PrivCloseFile();
	// A part that does not line up (a range ignored) is never resumed.
	if (!myTemporaryPath.empty())
		(void)QF_File::Delete(myTemporaryPath.c_str());
	switch (myState)
	{
	case STATE_PATCH_RUNNING:
		// Goes back to the list, not just to the patch. The count is reset only by Activate, so it
		// adds up over one showing.
		++myRetryCount;
		myState = STATE_START;
		break;
	case STATE_TEXT_REQUESTED:
		if (mySponsorList)
			mySponsorList->Clear();
		myState = STATE_PICTURE;
		break;
	case STATE_PICTURE_REQUESTED:
		if (myBannerPlate)
			myBannerPlate->ClearImage();
		myState = STATE_PATCH;
		break;
	case STATE_LIST_REQUESTED:
		// Without a list there is nothing to choose from, so the count is pushed up to end in
		// STATE_FAILED below instead of trying again.
		myRetryCount = 999;
		break;
	default:
		break;
	}
	if (myRetryCount > MAX_RETRIES)
	{
		if (myStatus)
			myStatus->SetText(PrivText("myPatchText.downloadFailed"));
		(void)QF_File::Delete((PrivPatchPath() + ".tmp").c_str());
		myState = STATE_FAILED;
	}
}

void TVNVORN_ContentDownloadDialog::PrivInstall(const std::string& aPatchPath)
{
	if (mySession)
		mySession->ForcePatchInstallation(aPatchPath.c_str(), myChosen.myDigest.c_str());
}

bool TVNVORN_ContentDownloadDialog::HandleEvent(QG_Event& anEvent)
{
	// Reacts only to a taken press of the dialog's one button; myFinishedFlag decides whether it
	// means install or cancel.
	if (!myButton || anEvent.myWidgetId != myButton->GetId() || !(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN))
		return true;
	if (myFinishedFlag)
	{
		const std::string patch = PrivPatchPath();
		(void)std::rename((patch + ".tmp").c_str(), patch.c_str());
		PrivInstall(patch);
		return true;
	}
	// Cancelling detaches the dialog before its windows close, then also closes the account
	// creation GUI if that is active.
	QN_NetRequester::RemoveHandler(myRequester, this);
	(void)QN_NetRequester::Update(myRequester);
	if (myManager)
	{
		(void)myManager->DeactivateGui(myGuiId);
		const s32 account = s32(QC_HashString("VornholdCreateAccount_WIP"));
		if (myManager->FindActiveGui(account))
			(void)myManager->DeactivateGui(account);
	}
	// The part stays for a later resume.
	PrivCloseFile();
	// With the path cleared, RequestFailed has no file to delete, so the part survives until the
	// next request sets a path.
	myTemporaryPath.clear();
	return true;
}
