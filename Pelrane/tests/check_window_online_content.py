#!/usr/bin/env python3
"""A hosted online match's pictures reaching the joining program: the host's
clan picture and the host's banner, two programs in windows driven through
their X servers only (XTest under Xvfb, one X server each), against the
loopback test service (tools/onlinesvc) and its web host.

The host (Olef, a member of clan 4711) hosts the harbor from the online
create page as check_window_online_host_join.py does, with "-serverbanner"
naming a TGA on the service's web host. Its registration asks the service
for the pictures of its players (152) and hears the clan's record (153:
sequence 3, a DDS on the web host); its player container gives the record
to every player in the match.

The player (Mara) finds the host through the registry and joins. Then, in
her program: the clan picture "001_000000004711_003.dds" in the content
download folder's "pcc", downloaded once ("PCC download completed"), and the
banner in its "banners" under the MD5 digest of its address (32 upper-case
hexadecimal digits, ".tga"), the join mode told status 0 with that file.

Her program is then started again on the same user folder, logs in and
joins again: both pictures are used as they are on the disk, and the web
host hears no request for either. The hostile cases (a 404, a cut transfer,
a body too large, an address without a picture extension, old files at
teardown) are the cache's and the downloader's unit tests.

Every wait is for a frame, a log line or the service's journal, bounded.

usage: check_window_online_content.py <tvn> <data folder> <scratch folder> [<output folder>]
Skipped (exit 0 with a note) without Xvfb.
"""
import hashlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_window_lan import at  # noqa: E402
from check_window_online_host_join import (HOST_EMAIL, HOST_PLAYER, PLAYER, host_online,  # noqa: E402
                                           journal_lines, no_flag_filters)
from check_window_online_join import JOIN_PAGE_BUTTON, SERVERS_BUTTON, double_click_joins, joined_host  # noqa: E402
from online_window import report_failures, run_online, start_second  # noqa: E402

CLAN = 4711
SEQUENCE = 3
CLAN_PATH = "/pcc/clan_4711_3.dds"
BANNER_PATH = "/banners/harbor.tga"
PICTURE_NAME = "001_%012d_%03d.dds" % (CLAN, SEQUENCE)
# The host's match loads before it registers; the content requests wait
# 10 s after the first.
JOIN_LIMIT = 90.0


def downloads(session):
    return os.path.join(session.scratch.user_folder(), "Downloaded")


def join(session, server, responder):
    """Servers, Join, the host's row pinged and double-clicked, the join
    approved; False (a failure noted) when a wait failed."""
    session.click(at(SERVERS_BUTTON))
    session.click(at(JOIN_PAGE_BUTTON))
    session.rest()
    if not session.until(lambda: "Ping response 127.0.0.1:%d" % responder in session.running.log(),
                         "the server list's ping to the host's responder (port %d) was not answered" % responder, 60.0):
        return False
    for _ in range(5):
        session.frame()
    return double_click_joins(session) and joined_host(session, server, JOIN_LIMIT)


def pictures_arrive(session, banner_address):
    """The clan picture and the banner on the joiner's disk, each told to
    its listeners; False (a failure noted) when a wait failed."""
    picture = os.path.join(downloads(session), "pcc", PICTURE_NAME)
    banner = os.path.join(downloads(session), "banners",
                          hashlib.md5(banner_address.encode()).hexdigest().upper() + ".tga")
    log = lambda: session.running.log()  # noqa: E731
    if not session.until(lambda: "PCC download completed: " in log() and PICTURE_NAME in log(),
                         "the host's clan picture was not downloaded", JOIN_LIMIT):
        return False
    if not os.path.isfile(picture):
        session.failures.append("no clan picture %s" % picture)
    told = "/banners/%s'" % os.path.basename(banner)
    if not session.until(lambda: any("the host's banner, status 0, file '" in line and told in line
                                     for line in log().split("\n")),
                         "the join mode was not told status 0 with %s" % banner):
        return False
    if not os.path.isfile(banner):
        session.failures.append("no banner %s" % banner)
    return True


def pictures_reused(session, banner_address):
    """After the restart: the record of the clan picture found on the disk,
    no download started, the banner told at once."""
    log = lambda: session.running.log()  # noqa: E731
    banner = hashlib.md5(banner_address.encode()).hexdigest().upper() + ".tga"
    if not session.until(lambda: "Added PCC Info for: id: %d type: 1 seqnum: %d" % (CLAN, SEQUENCE) in log(),
                         "the host's clan record did not reach the second session", JOIN_LIMIT):
        return False
    if not session.until(lambda: any("the host's banner, status 0, file '" in line and banner in line
                                     for line in log().split("\n")),
                         "the second session's join mode was not told of the banner"):
        return False
    if "PCC Starting download of" in log():
        session.failures.append("the second session downloaded the clan picture again")
    return True


def check(session):
    service, failures = session.service, session.failures
    # The pictures the host-join check's steps keep.
    session.kept = []
    no_flag_filters(session.scratch.user_folder())
    web = service.request(op="web_start", host="127.0.0.1")["port"]
    clan_address = "http://127.0.0.1:%d%s" % (web, CLAN_PATH)
    banner_address = "http://127.0.0.1:%d%s" % (web, BANNER_PATH)
    service.request(op="picture_put", path=CLAN_PATH, kind="dds", width=16, height=16)
    service.request(op="picture_put", path=BANNER_PATH, kind="tga", width=64, height=16)
    service.request(op="pcc_record", id=CLAN, type=1, sequence=SEQUENCE, address=clan_address)

    host = start_second(session, "host", ["-noclicktocontinue", "-serverbanner", banner_address])
    host.log_in(dict(HOST_PLAYER, clan=CLAN), email=HOST_EMAIL)
    host.rest()
    session.floor = host.client
    session.log_in(PLAYER)
    session.rest()
    entry = host_online(session, host)
    if not entry:
        return 1
    server, responder = int(entry["server"]), int(entry["comm_port"])
    if not (join(session, server, responder) and pictures_arrive(session, banner_address)):
        return 1
    if not host.until(lambda: "%d:1" % CLAN in service.request(op="pcc_requests")["server_requests"].split(),
                      "the host asked the service for no clan picture"):
        failures += host.failures
    if not journal_lines(service, " 153 of 1 records"):
        failures.append("the service answered the host no content record")
    # The clan picture by both programs (the host's own view shows it too),
    # the banner by the joiner alone.
    if not host.until(lambda: "PCC download completed: %s" % clan_address in host.running.log(),
                      "the host's own view did not download its clan picture"):
        failures += host.failures
    asked = service.request(op="web_requests")["paths"].split()
    if asked.count(CLAN_PATH) != 2 or asked.count(BANNER_PATH) != 1:
        failures.append("the web host was asked %r, not the clan picture twice and the banner once" % asked)

    session.restart()
    session.log_in(PLAYER)
    session.rest()
    if not (join(session, server, responder) and pictures_reused(session, banner_address)):
        return 1
    again = service.request(op="web_requests")["paths"].split()
    if again != asked:
        failures.append("the second session asked the web host for %r" % again[len(asked):])
    if failures:
        return 1
    print("the host's clan picture %s and banner reached the joiner, and a second session used both unasked"
          % PICTURE_NAME)
    return 0


def report(session):
    return report_failures(session, check(session), lambda journal: journal[-4000:])


if __name__ == "__main__":
    sys.exit(run_online(report, lambda service: ["-noclicktocontinue"]))
