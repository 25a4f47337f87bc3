# The harbor mission's server script: it sets up the two command points the
# teams fight over (each its own single perimeter point) and tells every
# player when a point changes hands and who won; a won match it ends itself.
import tvn.game
from tvn.game import Players

POINTS = ("cpWarehouse", "cpBreakwater")


def Tell(aText):
    for slot in range(1, 17):
        try:
            Players[slot].ChatMessage(aText)
        except Exception:
            pass


def OnInit():
    for name in POINTS:
        tvn.game.CreateCommandPointEx(name, 0, 0)
        tvn.game.CreatePerimeterPointEx(name, name)


def OnLoad():
    # The points come back with the saved match.
    pass


def OnCommandPointCaptured(aPoint, aTeam):
    Tell("command point %d taken by team %d" % (aPoint, aTeam))


def OnGameWin(aTeam):
    Tell("team %d holds the harbor" % aTeam)
    tvn.game.EndGame(aTeam)
