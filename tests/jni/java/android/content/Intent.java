package android.content;

// The part of Android's Intent that the game's share and link calls use: the
// same constants, constructors and builder methods, with the extras kept for
// the test to read.
public class Intent {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String ACTION_VIEW = "android.intent.action.VIEW";
    public static final String EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";

    private String action = "";
    private String type = "";
    private android.net.Uri data;
    private final java.util.Map<String, String> extras = new java.util.TreeMap<>();

    public Intent() {}

    public Intent(String action, android.net.Uri uri) {
        this.action = action;
        this.data = uri;
    }

    public Intent setAction(String action) {
        this.action = action;
        return this;
    }

    public Intent setType(String type) {
        this.type = type;
        return this;
    }

    public Intent putExtra(String name, String value) {
        extras.put(name, value);
        return this;
    }

    @Override
    public String toString() {
        return data != null ? action + " " + data : action + " " + type + " " + extras;
    }
}
