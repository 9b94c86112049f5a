// Checks the native bridge on a real JVM: each step makes the C++ side call into GameActivity
// and the results come back through the natives or the recorded calls.
package Tufty_7;

public class BridgeTest {
    static native String run(String step);

    static int failures = 0;

    static void expect(String what, Object expected, Object actual) {
        boolean same = expected == null ? actual == null : expected.equals(actual);
        if (!same) {
            System.err.println("FAILED " + what + ": expected [" + expected + "] got [" + actual + "]");
            failures++;
        } else {
            System.out.println("ok " + what);
        }
    }

    public static void main(String[] args) {
        System.loadLibrary("tufty_android_test");

        expect("account and channel types", "2|1007001|", run("types"));

        GameActivity.account = "玩家七号";
        GameActivity.password = "pa&ss=word";
        GameActivity.sessionId = "session-17";
        expect("account, password and session round trip", "玩家七号|pa&ss=word|session-17",
               run("account"));
        GameActivity.account = "second";
        expect("the latest account is returned", "second|pa&ss=word|session-17", run("account"));

        GameActivity.account = "玩家\uD83C\uDF31";
        expect("a character beyond U+FFFF reaches the core as UTF-8", "utf-8", run("accountBytes"));

        run("openURL");
        expect("openURL address", "https://downloads.invalid/tufty.apk", GameActivity.openedUrl);
        expect("openURL exit flag", true, GameActivity.openedWithExit);

        run("buy");
        expect("buyAsyn arguments", "ORDER-0042|一袋金币\uD83C\uDF31|金币|6.5|1", GameActivity.bought);

        run("umeng");
        expect("analytics calls",
               "init;account 12345;start 3;finish 4;fail 5;share share text https://share.invalid/;",
               GameActivity.analytics.toString());

        String log = run("missing");
        expect("missing method logged", true, log.contains("buyCoin") && log.contains("skipped"));
        expect("a call after a missing one still arrives", true,
               GameActivity.analytics.toString().endsWith("start 9;"));

        run("exit");
        expect("appExit reaches the Java side", true, GameActivity.exited);

        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all bridge checks passed");
    }
}
