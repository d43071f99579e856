"""A fixture level that shows the HUD's small pieces over a real arena: the
gauge and the counted number at the top, a damage pop-up over the enemy, the
edge arrow toward a marker off to the right, and the selection and shop
windows (opened by the test that takes the screenshots). Written under
tests/fixtures/assets, not into the main table."""
import hud
from common import enemy, level


def levels():
    lv = level("HudKit", [enemy("Enemy", [0, 0, 4])], theme="meadow", size=(14, 18))
    kit = "HudKit"
    lv["children"][-1:-1] = [
        {"name": "Marker", "position": [14, 0, 9]},
        hud.canvas(kit, [
            hud.gauge(kit + "/Gauge", (0, -250)),
            hud.number(kit + "/Number", (0, 260), fmt="{0} pts", anchor=(0.5, 0)),
            hud.damage_popup(kit + "/Damage"),
            hud.edge_arrow(kit + "/EdgeArrow", "Marker"),
            hud.select_window(kit + "/SelectWindow"),
            hud.shop_window(kit + "/ShopWindow"),
        ]),
    ]
    return [lv]
