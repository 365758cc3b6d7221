#!/usr/bin/python3
"""The release's page, rank5-VERSION.html, in a real browser.

    tests/page/page_test.py PAGE [--screenshot PNG]

opens PAGE from file:// in Debian's headless Chromium, driven by Selenium
through Debian's chromium-driver, with the network cut off, and checks what
the page shows for each input: rank5's counts beside the values it read, or
its own message and exit status. With --screenshot it runs no test but
writes the README's picture of the page, as it opens. Chromium is found on the PATH, or
in the environment's CHROMIUM; as root it runs without its sandbox, which
it refuses to run as root.
"""

import argparse
import os
import shutil
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

PAGE = None


def browser(profile):
    options = Options()
    options.binary_location = os.environ.get("CHROMIUM") or shutil.which("chromium") or "chromium"
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-quic",
                 "--proxy-server=127.0.0.1:9", "--window-size=480,900",
                 f"--user-data-dir={profile}"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=options)
    # No network at all: the page must need none.
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    return driver


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.mkdtemp(prefix="rank5-page-")
        cls.driver = browser(cls.profile)
        cls.driver.get("file://" + os.path.abspath(PAGE))
        cls.ranked(1)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.profile, ignore_errors=True)

    @classmethod
    def ranked(cls, times):
        """Waits until the page has shown its TIMES-th result."""
        WebDriverWait(cls.driver, 30).until(
            lambda d: int(d.find_element(By.TAG_NAME, "body").get_attribute("data-ranked") or 0) >= times)

    def rank(self, text, keyboard=False):
        """Puts TEXT in the input as its standard input and ranks it, by the
        button or by Ctrl+Enter; what the page then shows."""
        before = int(self.driver.find_element(By.TAG_NAME, "body").get_attribute("data-ranked") or 0)
        field = self.driver.find_element(By.ID, "input")
        # The text is set whole (typing 1 MB key by key would take minutes),
        # but for the keyboard path, which types it.
        if keyboard:
            field.clear()
            field.send_keys(text)
            field.send_keys(Keys.CONTROL, Keys.ENTER)
        else:
            self.driver.execute_script("arguments[0].value = arguments[1];", field, text)
            self.driver.find_element(By.ID, "rank").click()
        self.ranked(before + 1)
        return self.shown()

    def shown(self):
        d = self.driver
        result = d.find_element(By.ID, "result")
        failure = d.find_element(By.ID, "failure")
        rows = [[cell.text for cell in row.find_elements(By.TAG_NAME, "td")]
                for row in d.find_elements(By.CSS_SELECTOR, "#rows tr")]
        return {
            "ok": result.is_displayed() and not failure.is_displayed(),
            "rows": rows,
            "output": d.find_element(By.ID, "output").get_attribute("value"),
            "message": d.find_element(By.ID, "message").text,
            "status": d.find_element(By.ID, "status").text,
            "announced": d.find_element(By.ID, "announce").get_attribute("textContent"),
        }

    def test_counts(self):
        cases = [
            ("example", "30 10 30 20 50", [["30", "2"], ["10", "0"], ["30", "2"], ["20", "1"], ["50", "4"]]),
            ("ties", "7 7 7 7 7", [["7", "0"]] * 5),
            ("extremes", "2147483647 -2147483648 0 -1 1",
             [["2147483647", "4"], ["-2147483648", "0"], ["0", "2"], ["-1", "1"], ["1", "3"]]),
            ("lines_and_signs", "+3\n1\t3\r\n2\f5 and the rest",
             [["+3", "2"], ["1", "0"], ["3", "2"], ["2", "1"], ["5", "4"]]),
            ("far_whitespace", " " * (1 << 20) + "3 1 3 2 5", [["3", "2"], ["1", "0"], ["3", "2"], ["2", "1"], ["5", "4"]]),
        ]
        for name, text, rows in cases:
            with self.subTest(name):
                shown = self.rank(text)
                self.assertTrue(shown["ok"], shown)
                self.assertEqual(shown["rows"], rows)
                self.assertEqual(shown["output"], "".join(count + "\n" for _, count in rows))
                self.assertIn(", ".join(count for _, count in rows), shown["announced"])

    def test_failures(self):
        cases = [
            ("not_an_integer", "1 x 3 4 5", "rank5: value 2 is not an integer"),
            ("too_few", "1 2 3", "rank5: input ended after 3 of 5 values"),
            ("empty", "", "rank5: input ended after 0 of 5 values"),
            ("out_of_range", "2147483648 1 2 3 4", "rank5: value 1 is out of range"),
            ("fraction", "1 2 3.5 4 5", "rank5: value 4 is not an integer"),
        ]
        for name, text, message in cases:
            with self.subTest(name):
                shown = self.rank(text)
                self.assertFalse(shown["ok"], shown)
                self.assertEqual(shown["message"], message)
                self.assertEqual(shown["status"], "1")
                self.assertIn(message, shown["announced"])

    def test_keyboard(self):
        shown = self.rank("3 1 3 2 5", keyboard=True)
        self.assertTrue(shown["ok"], shown)
        self.assertEqual([count for _, count in shown["rows"]], ["2", "0", "2", "1", "4"])

    def test_nothing_from_elsewhere(self):
        # Every resource the page loaded is the page itself.
        loaded = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map((e) => e.name);")
        self.assertEqual(loaded, [])
        self.assertTrue(self.driver.current_url.startswith("file://"))

def screenshot(page, file):
    """The README's picture: the page as it opens, with the example ranked."""
    profile = tempfile.mkdtemp(prefix="rank5-page-")
    driver = browser(profile)
    try:
        driver.get("file://" + os.path.abspath(page))
        WebDriverWait(driver, 30).until(
            lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-ranked"))
        if not driver.save_screenshot(file):
            sys.exit(f"page_test: could not write {file}")
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments.add_argument("page")
    arguments.add_argument("--screenshot", help="write the README's picture of the page, and run no test")
    parsed, rest = arguments.parse_known_args()
    if parsed.screenshot:
        screenshot(parsed.page, parsed.screenshot)
        sys.exit(0)
    PAGE = parsed.page
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
