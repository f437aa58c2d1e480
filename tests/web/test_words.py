"""What the page says and which drill it finds: ?drill= with or without .TK and in any case on
a server that minds case, a Japanese file name kept, messages in both languages with the
file's name, the end bar in words."""


from page_harness import ASKED, GIVE_UP, SiteCase

SMALL = "小さなドリル\nSMALL\n「一」の読みは ____ です。\n#いち#に#さん\n1\n"


class Words(SiteCase):
    drills = {name: (SMALL, "cp932") for name in ("K3T1.TK", "練習.TK")}

    def messages(self):
        return self.driver.find_element("id", "messages").get_attribute("textContent")

    def drill_name(self):
        return self.driver.find_element("id", "drill-name").get_attribute("textContent")

    def missing_files_logged(self, allowed):
        """The browser logs each 404 itself: only those of the names tried."""
        logged = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertTrue(all(any(a in m for a in allowed) for m in logged), logged)

    def test_drill_named_with_or_without_its_extension_in_any_case(self):
        for given, file, runs in [("k3t1", "K3T1.TK", "小さなドリル"), ("K3T1.TK", "K3T1.TK", "小さなドリル"),
                                  ("k3t1.tk", "K3T1.TK", "小さなドリル"), ("rensyu00", "RENSYU00.TK", "日本語ドリル"),
                                  ("練習", "練習.TK", "小さなドリル")]:
            with self.subTest(drill=given):
                self.driver.get(self.beside.url + "index.html?drill=" + given)
                self.wait_for(lambda: runs in self.text() and ASKED in self.text(), what=file)
                self.assertEqual(self.drill_name(), file)
                self.assertEqual(self.messages(), "")
                self.missing_files_logged(["k3t1", "rensyu00"])

    def test_messages_in_both_languages_with_the_file_named(self):
        for given, said in [("NOPE", ["NOPE.TK", "ありません", "No drill"]),
                            ("../index", ["../index", "名前になりません", "not a drill's name"])]:
            with self.subTest(drill=given):
                self.driver.get(self.beside.url + "index.html?drill=" + given)
                self.wait_for(lambda: said[0] in self.messages(), what=said[0])
                for words in said:
                    self.assertIn(words, self.messages())
                self.assertEqual(self.text().strip(), "", "no drill runs")
                self.missing_files_logged(["NOPE.TK"])

    def test_a_japanese_file_name_is_kept(self):
        self.driver.get(self.beside.url + "index.html")
        self.wait_for(lambda: ASKED in self.text(), what="the bundled drill")
        self.driver.execute_script("""
            const data = new DataTransfer();
            data.items.add(new File([new TextEncoder().encode(arguments[0])], '漢字の練習.TK'));
            document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
        """, SMALL)
        self.wait_for(lambda: "小さなドリル" in self.text(), what="the dropped drill")
        self.assertEqual(self.drill_name(), "漢字の練習.TK")

    def test_end_bar_in_words_without_numbers(self):
        # a file the program cannot load: its message, a key, and the run has ended (status 1)
        self.driver.get(self.beside.url + "index.html")
        self.wait_for(lambda: ASKED in self.text(), what="the bundled drill")
        self.driver.execute_script("""
            const data = new DataTransfer();
            data.items.add(new File([new Uint8Array([0x81, 0x0a])], 'BAD.TK'));
            document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
        """)
        self.wait_for(lambda: "BAD" in self.text(), what="the program's message")
        self.keys("\r")
        self.wait_for(lambda: self.exit_status() == "1", what="the end of the run")
        end = self.driver.find_element("id", "end")
        self.assertTrue(end.is_displayed())
        self.assertIn("終わりました / The drill has ended", end.text)
        self.assertFalse(any(c.isdigit() for c in end.text), end.text)

    def test_end_bar_says_completed_or_given_up(self):
        for way, words in [("completed", "最後までできました / Drill completed"),
                           ("given up", "途中でやめました / Drill given up")]:
            with self.subTest(way=way):
                self.driver.get(self.beside.url + "index.html?drill=K3T1")
                self.wait_text(ASKED)
                if way == "given up":
                    self.hold_escape(1.5)
                    self.wait_text(GIVE_UP)
                else:
                    self.keys("1")
                    self.wait_text("おめでとう！")
                self.keys("\r")
                self.wait_for(lambda: self.exit_status() == "0", what="the end of the run")
                end = self.driver.find_element("id", "end")
                self.assertIn(words, end.text)
                self.assertFalse(any(c.isdigit() for c in end.text), end.text)

    def test_each_option_says_what_it_does(self):
        self.driver.get(self.beside.url + "index.html")
        self.wait_for(lambda: ASKED in self.text(), what="the bundled drill")
        said = self.driver.execute_script(
            "return ['opt-N', 'opt-A', 'opt-S', 'opt-B'].map((id) => document.getElementById(id).closest('label')"
            ".textContent)")
        for option, words in zip(said, [("選択肢の数", "choices"), ("区切り", "separates"), ("とばす", "skips"),
                                        ("効果音", "Sound")]):
            for w in words:
                self.assertIn(w, option)
