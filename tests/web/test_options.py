"""Drills and options from the address: ?drill=NAME beside the page, the machine form and the
drill's options (what a name that is no drill's gets: test_words)."""

from page_harness import ASKED, SiteCase
from test_history import MINI


class Options(SiteCase):
    drills = {"MINI.TK": (MINI, "euc-jp")}

    def test_named_drill_on_the_pc98_screen(self):
        self.driver.get(self.beside.url + "index.html?drill=MINI&machine=pc98&N=6")
        self.wait_for(lambda: "ミニドリル" in self.text() and ASKED in self.text(), what="the drill named")
        size = self.driver.execute_script("const c = document.getElementById('screen'); return [c.width, c.height]")
        self.assertAlmostEqual(size[0] / size[1], 640 / 400, delta=0.02, msg="PC-98 cells are 8 x 16")
        self.assertEqual(self.driver.find_element("id", "machine").get_attribute("value"), "pc98")
        self.assertEqual(self.driver.find_element("id", "opt-N").get_attribute("value"), "6")
        self.assertEqual(self.driver.find_element("id", "drill-name").get_attribute("textContent"), "MINI.TK")

    def test_options_from_the_form_and_a_dropped_drill(self):
        self.driver.get(self.server.url + "index.html")
        self.wait_for(lambda: ASKED in self.text(), what="the bundled drill")
        self.driver.find_element("tag name", "summary").click()
        skip = self.driver.find_element("id", "opt-S")
        skip.send_keys("!")
        self.driver.find_element("id", "apply").click()
        self.wait_for(lambda: "(!: スキップ)" in self.text() and ASKED in self.text(), what="the skip key from the form")
        self.assertIn("S=%21", self.driver.current_url)

        # a drill dropped on the page, made in the page as a file would be
        self.driver.execute_script("""
            const bytes = new TextEncoder().encode(arguments[0]);
            const data = new DataTransfer();
            data.items.add(new File([bytes], 'MINI.TK'));
            document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
        """, MINI.replace("\n", "\r\n"))
        self.wait_for(lambda: "ミニドリル" in self.text() and "(!: スキップ)" in self.text(), what="the dropped drill")
