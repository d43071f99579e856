"""HUD pieces levels carry as scene data: a canvas over the level, and the
small interface components (the edge arrow toward a target, the two-layer
gauge, counted numbers, damage pop-ups, the selection and shop windows).
Canvas units are those of the 1080 x 1920 reference screen the game's HUD
uses. Node references are paths from the level root."""

ARROW = "Prefabs/ZarvikUi_Arrow"
OUTLINE = [0.06, 0.08, 0.14, 0.9]


def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=(0.5, 0.5), stretch=False):
    r = {"type": "RectTransform", "pivot": list(pivot), "sizeDelta": list(size),
         "anchoredPosition": list(pos)}
    if stretch:
        r.update(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    else:
        r.update(anchorMin=list(anchor), anchorMax=list(anchor))
    return r


def image(color, radius=0, texture=None):
    c = {"type": "Image", "color": list(color), "cornerRadius": radius, "raycastTarget": False}
    if texture:
        c["texture"] = texture
    return c


def text(value, size=56, color=(1, 1, 1, 1), outline=6, anchor=4, bold=True):
    return {"type": "Text", "text": value, "fontSize": size, "fontStyle": 1 if bold else 0,
            "alignment": anchor, "color": list(color), "raycastTarget": False, "wrap": False,
            "lineSpacing": 1, "outlineColor": OUTLINE, "outlineWidth": outline}


def node(name, components, children=(), active=True, node_id=None):
    n = {"name": name, "components": components, "children": list(children)}
    if not active:
        n["active"] = False
    if node_id is not None:
        n["id"] = node_id
    return n


def canvas(name, children, order=5):
    """A screen-overlay canvas under the level (below the game's HUD)."""
    return node(name, [{"type": "RectTransform"},
                       {"type": "Canvas", "sortingOrder": order,
                        "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
                children)


def edge_arrow(path, target, color=(1.0, 0.85, 0.2, 1)):
    """An arrow on the screen's edge toward `target` (a level path) while the
    camera does not show it; `path` is this node's own path."""
    return node("EdgeArrow", [rect(stretch=True),
                              {"type": "UiScreenEdgeIndicator", "target": target,
                               "root": path + "/Arrow", "autoShowHide": True}],
                [node("Arrow", [rect(size=(130, 130)), image(color, texture=ARROW)],
                      active=False)])


def gauge(path, pos, width=420, value=100, max_value=100, anchor=(0.5, 1)):
    """The two-layer gauge: dark back, red trail, green bar (left-pivoted)."""
    bar = dict(anchor=(0, 0.5), size=(width, 34), pos=(0, 0), pivot=(0, 0.5))
    return node("Gauge", [rect(anchor, (width + 16, 50), pos),
                          {"type": "UiHp", "bg": path + "/Bg", "redImage": path + "/Bg/Red",
                           "greenImage": path + "/Bg/Red/Green", "width": width,
                           "maxValue": max_value, "redValue": value, "greenValue": value,
                           "value": value}],
                [node("Bg", [rect(stretch=True), image((0.05, 0.06, 0.1, 0.75), 12)], [
                    node("Red", [rect(**dict(bar, pos=(8, 0))), image((0.9, 0.2, 0.15, 1), 8)], [
                        node("Green", [rect(**bar), image((0.35, 0.85, 0.3, 1), 8)])])])])


def number(path, pos, fmt="{0}", size=64, anchor=(0.5, 1)):
    return node("Number", [rect(anchor, (500, 90), pos), text("", size),
                           {"type": "UiNumber", "text": path, "format": fmt, "root": path}])


def damage_popup(path, value="120"):
    """A pop-up over a world point: it follows the point, shows its amount and
    takes itself away after a second."""
    return node("Damage", [rect(size=(300, 100)), text(value, 72, (1, 0.9, 0.3, 1), 7),
                           {"type": "WorldPosToCanvasOverlayPos", "worldOffset": [0, 1.1, 0],
                            "lerpRatio": 0.4},
                           {"type": "UiDamage"}], active=False)


def _button(name, size, pos, color, label, label_size=52, anchor=(0.5, 0.5), node_id=None,
            extra=()):
    return node(name, [rect(anchor, size, pos),
                       dict(image(color, 28), raycastTarget=True),
                       {"type": "UiButton", "targetGraphics": []}] + list(extra),
                [node("Label", [rect(stretch=True), text(label, label_size)])], node_id=node_id)


def select_window(path, title="Choose a blade"):
    """The pick-one window; its pool's template (named "") is one item."""
    item = node("", [rect(size=(230, 300)), dict(image((0.22, 0.26, 0.38, 1), 30), raycastTarget=True),
                     {"type": "UiButton", "targetGraphics": []},
                     {"type": "UiSelectItem", "button": {"id": 7001},
                      "iconImage": {"id": 7002}}],
                [node("Icon", [rect(size=(150, 150), pos=(0, 30)), image((0.95, 0.75, 0.3, 1), 75)],
                      node_id=7002),
                 node("Label", [rect(size=(220, 70), pos=(0, -100)), text("Pick", 44)])],
                active=False, node_id=7001)
    return node("SelectWindow", [rect(stretch=True),
                                 {"type": "UiSelectWindow", "root": path + "/Root",
                                  "itemPool": path + "/Root/Panel/Pool",
                                  "itemSpacing": [260, 0, 0]}],
                [node("Root", [rect(stretch=True), image((0, 0, 0, 0.45))], [
                    node("Panel", [rect(size=(900, 620)), image((0.1, 0.12, 0.2, 0.95), 48)], [
                        node("Title", [rect((0.5, 1), (860, 110), (0, -80)), text(title, 64)]),
                        node("Pool", [rect(size=(10, 10), pos=(0, -40)),
                                      {"type": "ObjectsManager"}], [item])])], active=False)])


def shop_window(path, title="Shop"):
    """The developer's test shop (the S key): rows copied from `Row`."""
    row = node("Row", [rect((0.5, 1), (780, 96), (0, -60)), image((0.2, 0.24, 0.36, 1), 20),
                       {"type": "ShopItem", "nameText": path + "/Row/Name",
                        "messageText": path + "/Row/Message", "priceText": path + "/Row/Price/Value",
                        "iconImage": path + "/Row/Icon"}],
               [node("Icon", [rect((0, 0.5), (70, 70), (55, 0)), image((0.95, 0.75, 0.3, 1), 35)]),
                node("Name", [rect((0, 0.5), (300, 80), (250, 0)), text("", 42, anchor=3)]),
                node("Message", [rect((0, 0.5), (200, 80), (470, 0)),
                                 text("", 38, (0.75, 0.85, 1, 1))]),
                node("Price", [rect((1, 0.5), (150, 70), (-95, 0)), image((0.3, 0.7, 0.35, 1), 30)],
                     [node("Value", [rect(stretch=True), text("", 40)])])], active=False)
    return node("ShopWindow", [rect(stretch=True),
                               {"type": "ShopWindow", "root": path + "/Root", "prefab": path + "/Row",
                                "prefabRoot": path + "/Root/Panel/List",
                                "closeButton": path + "/Root/Panel/Close",
                                "rowSpacing": [0, -110, 0]}],
                [row, node("Root", [rect(stretch=True), image((0, 0, 0, 0.45))], [
                    node("Panel", [rect(size=(860, 1380), pos=(0, -90)), image((0.1, 0.12, 0.2, 0.96), 48)], [
                        node("Title", [rect((0.5, 1), (800, 110), (0, -70)), text(title, 72)]),
                        node("List", [rect((0.5, 1), (800, 10), (0, -150))]),
                        _button("Close", (360, 110), (0, 90), (0.85, 0.3, 0.25, 1), "Close",
                                anchor=(0.5, 0))])], active=False)])
